#pragma once
// Render worker threads: named, never joined while they may still be busy,
// and never left running unowned when the process exits.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ts::renderpool {

// "tessolan-render-{n}". Linux keeps only the first 15 bytes as the system
// name of the thread; logs use this full name.
std::string render_worker_name(std::uint64_t n);

// The handle of one worker thread. Dropping it never blocks: a finished
// thread is joined, a running one is handed to a process-wide keeper that
// joins it later, at the latest when the process exits (never detached).
class WorkerThread {
  public:
    WorkerThread() = default;
    WorkerThread(WorkerThread&& other) noexcept = default;
    WorkerThread& operator=(WorkerThread&& other) noexcept;
    ~WorkerThread();

    // True once the thread's work has returned and everything it owned is
    // released; joining it then does not wait.
    bool finished() const;

  private:
    friend std::expected<WorkerThread, std::string> start_worker_thread(std::string name,
                                                                        std::function<void()> body);
    void release();

    std::jthread thread_;
    std::shared_ptr<const std::atomic<bool>> finished_;
};

// Runs `body` on a new thread named `name` (truncated for the system). The
// error is the system's reason when the thread cannot be created.
std::expected<WorkerThread, std::string> start_worker_thread(std::string name,
                                                             std::function<void()> body);

// Removes every finished thread from the list (joining it), keeps the order
// of the rest and returns how many remain.
std::uint64_t reap_finished_workers(std::vector<WorkerThread>& handles);

}  // namespace ts::renderpool

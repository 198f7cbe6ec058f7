#pragma once
// Holds a worker's body until the test opens the gate, noting the thread the
// body ran on: tests use it to see work leave the interface thread and the
// frames go on meanwhile.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace ts::ui {

class WorkerGate {
  public:
    // On the worker: notes its thread, then waits until the gate opens.
    void pass() {
        std::unique_lock lock(mutex_);
        thread_ = std::this_thread::get_id();
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }

    // The thread that reached the gate; none when none did within `limit`
    // (on a busy machine the worker may not have been scheduled yet).
    std::optional<std::thread::id> reached_by(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, limit, [&] { return thread_.has_value(); }))
            return std::nullopt;
        return thread_;
    }

    void release() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::optional<std::thread::id> thread_;
};

// Opens the gate when the test ends, however it ends, so that no worker is
// left waiting on it.
struct ReleaseAtEnd {
    WorkerGate& gate;
    ~ReleaseAtEnd() { gate.release(); }
};

}  // namespace ts::ui

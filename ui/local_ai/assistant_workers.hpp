#pragma once
// The assistant's worker threads, kept until they end: each frame joins the
// ones that have finished, and dropping the record sets every cancel flag
// before joining the rest, so no thread outlives the program's exit.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "local_ai/request_worker.hpp"

namespace ts::ui {

struct KeptWorker {
    local_ai::CancelFlag cancel;
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread;
};

class AssistantWorkers {
  public:
    AssistantWorkers() = default;
    AssistantWorkers(AssistantWorkers&&) noexcept = default;
    AssistantWorkers& operator=(AssistantWorkers&& other) noexcept;
    ~AssistantWorkers();

    void keep(KeptWorker worker) { workers_.push_back(std::move(worker)); }
    // Joins the threads whose work has ended; they have nothing left to do.
    void join_finished();
    std::size_t running() const { return workers_.size(); }

  private:
    void stop_all();
    std::vector<KeptWorker> workers_;
};

}  // namespace ts::ui

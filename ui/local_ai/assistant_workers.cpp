/*
 * Stops and joins the kept threads: replacing or destroying the record cancels them all before
 * waiting, while the frame's own pass joins those that reported their end.
 */
#include "ui/local_ai/assistant_workers.hpp"

#include <algorithm>

namespace ts::ui {

AssistantWorkers& AssistantWorkers::operator=(AssistantWorkers&& other) noexcept {
    if (this == &other) return *this;
    stop_all();
    workers_ = std::move(other.workers_);
    return *this;
}

AssistantWorkers::~AssistantWorkers() { stop_all(); }

void AssistantWorkers::stop_all() {
    for (KeptWorker& worker : workers_)
        if (worker.cancel) worker.cancel->store(true);
    workers_.clear();  // each jthread joins as it goes
}

void AssistantWorkers::join_finished() {
    std::erase_if(workers_, [](KeptWorker& worker) {
        // An unfinished worker stays kept and unjoined, so the frame does not wait.
        if (!worker.finished->load()) return false;
        if (worker.thread.joinable()) worker.thread.join();
        return true;
    });
}

}  // namespace ts::ui

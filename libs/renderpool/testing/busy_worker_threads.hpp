#pragma once
// Every thread of the program's bounded worker set held by a job that waits
// until the test lets it go, so that whatever asks for a thread meanwhile
// finds none free.
#include <future>
#include <string>
#include <vector>

#include "renderpool/worker_thread.hpp"

namespace ts::renderpool::testing {

class BusyWorkerThreads {
  public:
    BusyWorkerThreads() {
        const std::shared_future<void> released = release_.get_future().share();
        for (std::size_t i = 0; i < worker_thread_limit(); ++i) {
            auto thread = start_worker_thread("busy", [released] { released.wait(); });
            if (!thread) {
                error_ = thread.error();
                return;
            }
            threads_.push_back(std::move(*thread));
        }
    }
    BusyWorkerThreads(const BusyWorkerThreads&) = delete;
    BusyWorkerThreads& operator=(const BusyWorkerThreads&) = delete;
    ~BusyWorkerThreads() { let_go(); }

    // Empty when every thread was taken, else why one was not.
    const std::string& error() const { return error_; }

    // Lets the jobs end and waits until each has given its thread back.
    void let_go() {
        if (let_go_) return;
        let_go_ = true;
        release_.set_value();
        for (const WorkerThread& thread : threads_) thread.wait();
    }

  private:
    std::promise<void> release_;
    std::vector<WorkerThread> threads_;
    std::string error_;
    bool let_go_ = false;
};

}  // namespace ts::renderpool::testing

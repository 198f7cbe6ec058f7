#include "render/worker_thread.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>

#include "base/thread_name.hpp"

namespace ts::render {

namespace {

// How long process exit waits for handed-off workers to finish their job.
constexpr auto kExitGrace = std::chrono::seconds(2);

using FinishedFlag = std::shared_ptr<const std::atomic<bool>>;

bool is_finished(const FinishedFlag& flag) {
    return !flag || flag->load(std::memory_order_acquire);
}

// Keeps the threads whose handles were dropped while they still ran. Every
// adoption joins those that have finished meanwhile; at process exit the
// rest get a short grace to finish. A thread still running after it (stuck
// in a page) is detached: it only touches memory that it co-owns, so it
// cannot race the destruction of static objects.
class ThreadKeeper {
  public:
    void adopt(std::jthread thread, FinishedFlag finished) {
        std::lock_guard lock(mutex_);
        join_finished();
        threads_.push_back({std::move(thread), std::move(finished)});
    }

    ~ThreadKeeper() {
        std::lock_guard lock(mutex_);
        const auto deadline = std::chrono::steady_clock::now() + kExitGrace;
        for (Kept& kept : threads_) {
            while (!is_finished(kept.finished) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (is_finished(kept.finished))
                kept.thread.join();
            else
                kept.thread.detach();
        }
    }

  private:
    struct Kept {
        std::jthread thread;
        FinishedFlag finished;
    };

    void join_finished() {
        std::erase_if(threads_, [](Kept& kept) {
            if (!is_finished(kept.finished)) return false;
            kept.thread.join();
            return true;
        });
    }

    std::mutex mutex_;
    std::vector<Kept> threads_;
};

ThreadKeeper& keeper() {
    static ThreadKeeper instance;
    return instance;
}

}  // namespace

std::string render_worker_name(std::uint64_t n) { return fmt::format("tessolan-render-{}", n); }

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
    if (this != &other) {
        release();
        thread_ = std::move(other.thread_);
        finished_ = std::move(other.finished_);
    }
    return *this;
}

WorkerThread::~WorkerThread() { release(); }

bool WorkerThread::finished() const { return is_finished(finished_); }

void WorkerThread::release() {
    if (!thread_.joinable()) return;
    if (finished()) {
        thread_.join();
        return;
    }
    try {
        keeper().adopt(std::move(thread_), std::move(finished_));
    } catch (...) {
        // Out of memory while keeping it: letting it run unowned beats
        // blocking the caller or terminating.
        if (thread_.joinable()) thread_.detach();
    }
}

std::expected<WorkerThread, std::string> start_worker_thread(std::string name,
                                                             std::function<void()> body) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    WorkerThread handle;
    try {
        handle.thread_ =
            std::jthread([name = std::move(name), body = std::move(body), finished]() mutable {
                base::set_thread_name(name);
                body();
                // Release what the work captured before telling that it is over.
                body = nullptr;
                finished->store(true, std::memory_order_release);
            });
    } catch (const std::system_error& e) {
        return std::unexpected(std::string(e.what()));
    } catch (const std::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
    handle.finished_ = std::move(finished);
    return handle;
}

std::uint64_t reap_finished_workers(std::vector<WorkerThread>& handles) {
    std::erase_if(handles, [](const WorkerThread& handle) { return handle.finished(); });
    return handles.size();
}

}  // namespace ts::render

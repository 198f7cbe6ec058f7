#include "renderpool/worker_thread.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>

#include "base/thread_name.hpp"
#include "render/raster_memory.hpp"

namespace ts::renderpool {

namespace {

using FinishedFlag = std::shared_ptr<const std::atomic<bool>>;

bool is_finished(const FinishedFlag& flag) {
    return !flag || flag->load(std::memory_order_acquire);
}

// Keeps the threads whose handles were dropped while they still ran. Every
// adoption joins those that have finished meanwhile; at process exit the
// rest are joined: their pool has cancelled their page, whose time limit
// bounds the wait anyway.
class ThreadKeeper {
  public:
    // The spare raster buffers are made first, so that they outlive this
    // keeper and the threads it joins at exit, which hand theirs over.
    ThreadKeeper() { render::RasterMemory::spare_buffers(); }

    void adopt(std::jthread thread, FinishedFlag finished) {
        std::lock_guard lock(mutex_);
        join_finished();
        threads_.push_back({std::move(thread), std::move(finished)});
    }

    ~ThreadKeeper() {
        std::lock_guard lock(mutex_);
        for (Kept& kept : threads_) kept.thread.join();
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
        // Out of memory while keeping it: wait for it here rather than
        // leave it running unowned.
        if (thread_.joinable()) thread_.join();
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

}  // namespace ts::renderpool

#include "renderpool/worker_thread.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "base/log.hpp"
#include "base/thread_name.hpp"
#include "base/thread_refused.hpp"
#include "render/raster_memory.hpp"

namespace ts::renderpool {

namespace {

constexpr std::string_view kThreadsTarget = "tessolan::threads";

// A thread whose work returned waits this long for more before it ends.
constexpr auto kIdleFor = std::chrono::seconds(20);

// At most this many wait; others end when their work returns.
std::size_t most_idle() { return std::min<std::size_t>(16, worker_thread_limit()); }

// `finished` is the handle's flag: set when the work returns, and expired
// once the handle is dropped.
struct Work {
    std::string name;
    std::function<void()> body;
    std::weak_ptr<std::atomic<bool>> finished;
};

// Owns every worker thread: runs work on the threads waiting for it and
// starts new ones when none waits. At process exit it ends those waiting
// and joins those whose handle was dropped while busy: their pool has
// cancelled their page, whose time limit bounds the wait anyway. A thread
// whose handle is still held, as when the process exits from within the
// window's loop, waits for its pool, which is never dropped: it is left
// to the process's end, as the pool's own threads always were.
class ThreadStash {
  public:
    // The spare raster buffers are made first, so that they outlive the
    // threads joined at exit, whose workers hand theirs over. The stash
    // itself is never destroyed: a thread left running at exit may still
    // come back to it.
    ThreadStash() {
        render::RasterMemory::spare_buffers();
        std::atexit([] { ThreadStash::stash().stop(std::nullopt); });
    }

    static ThreadStash& stash() {
        static ThreadStash& instance = *new ThreadStash;
        return instance;
    }

    // In rounds, as a thread may make others while the stash stops. With
    // `within`, busy threads are waited for until then, whether or not a
    // handle still holds their work, and those still running after it are
    // named in the log and left; without, a thread whose work was handed
    // off is joined however long it takes and one whose handle is held is
    // left to the process's end. True when every thread was joined.
    bool stop(std::optional<std::chrono::steady_clock::time_point> within) {
        bool all_joined = true;
        for (;;) {
            std::vector<Thread> threads;
            {
                std::lock_guard lock(mutex_);
                stopping_ = true;
                threads.swap(threads_);
                for (Thread& thread : threads) thread.slot->wake.notify_one();
            }
            if (threads.empty()) return all_joined;
            for (Thread& thread : threads) {
                bool join = true;
                {
                    std::unique_lock lock(mutex_);
                    Slot& slot = *thread.slot;
                    if (within) {
                        join = ended_.wait_until(lock, *within, [&] { return slot.ended; });
                    } else {
                        join =
                            slot.owner.expired() && (!slot.work || slot.work->finished.expired());
                    }
                    if (!join && within)
                        base::logf(base::LogLevel::warn, kThreadsTarget,
                                   "worker thread {} still running at exit; left to the "
                                   "process's end",
                                   slot.running);
                }
                if (join) {
                    thread.thread.join();
                } else {
                    all_joined = false;
                    thread.thread.detach();
                }
            }
        }
    }

    // False, running nothing, when every thread the bound allows is busy,
    // or all but `leave_free` of them.
    bool run(Work work, std::size_t leave_free) {
        {
            std::lock_guard lock(mutex_);
            join_ended();
            const std::size_t busy = made() - idle_.size();
            if (busy + leave_free >= worker_thread_limit()) return false;
            if (!idle_.empty()) {
                Slot* slot = idle_.back();
                idle_.pop_back();
                slot->work = std::move(work);
                slot->wake.notify_one();
                return true;
            }
            if (made() >= worker_thread_limit()) return false;
            ++starting_;
        }
        auto slot = std::make_shared<Slot>();
        slot->work = std::move(work);
        start_thread(std::move(slot));
        return true;
    }

    // One thread is made here; it makes the rest before it waits, so that
    // the caller, the window at its start, pays for one.
    void make_idle(std::size_t count) {
        std::size_t missing = 0;
        {
            std::lock_guard lock(mutex_);
            const std::size_t room =
                worker_thread_limit() > made() ? worker_thread_limit() - made() : 0;
            missing = std::min(room, count > idle_.size() ? count - idle_.size() : 0);
            if (missing == 0) return;
            ++starting_;
        }
        auto slot = std::make_shared<Slot>();
        slot->threads_to_make = missing - 1;
        start_thread(std::move(slot));
    }

    bool stopping() {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

    std::size_t idle() {
        std::lock_guard lock(mutex_);
        return idle_.size();
    }

  private:
    struct Slot {
        std::condition_variable wake;
        std::optional<Work> work;
        std::size_t threads_to_make = 0;         // more threads to make idle first
        std::weak_ptr<std::atomic<bool>> owner;  // the flag of the work it runs
        std::string running;                     // the name of that work, for the log
        bool ended = false;
    };
    struct Thread {
        std::jthread thread;
        std::shared_ptr<Slot> slot;
    };

    // Under the lock: the threads there are and those being made, which a
    // start counts before it lets go of the lock to make its own. A thread
    // being made may already wait for work before it is listed.
    std::size_t made() const { return threads_.size() + starting_; }

    // Makes the thread counted in `starting_` by the caller; created
    // outside the lock, which the new thread takes first.
    void start_thread(std::shared_ptr<Slot> slot) {
        std::optional<std::jthread> thread;
        try {
            thread.emplace([this, slot] { serve(*slot); });
        } catch (...) {
            std::lock_guard lock(mutex_);
            --starting_;
            throw;
        }
        std::lock_guard lock(mutex_);
        --starting_;
        threads_.push_back({std::move(*thread), std::move(slot)});
    }

    // Counts one more thread being made, unless the limit is reached or the
    // stash stops.
    bool reserve_thread() {
        std::lock_guard lock(mutex_);
        if (stopping_ || made() >= worker_thread_limit()) return false;
        ++starting_;
        return true;
    }

    void serve(Slot& slot) {
        try {
            for (std::size_t i = 0; i < slot.threads_to_make && reserve_thread(); ++i)
                start_thread(std::make_shared<Slot>());
        } catch (const std::exception&) {
            // Those not made now are made when work comes for them.
        }
        std::unique_lock lock(mutex_);
        for (;;) {
            if (slot.work) {
                Work work = std::move(*slot.work);
                slot.work.reset();
                slot.owner = work.finished;
                slot.running = work.name;
                lock.unlock();
                base::set_thread_name(work.name);
                work.body();
                // Release what the work captured before telling that it is over.
                work.body = nullptr;
                if (const auto finished = work.finished.lock()) {
                    finished->store(true, std::memory_order_release);
                    finished->notify_all();
                }
                work = {};
                lock.lock();
                slot.owner.reset();
            }
            if (stopping_ || idle_.size() >= most_idle()) break;
            idle_.push_back(&slot);
            slot.wake.wait_for(lock, kIdleFor, [&] { return slot.work || stopping_; });
            // Handed work, the slot left the idle list with it.
            if (!slot.work) {
                std::erase(idle_, &slot);
                break;
            }
        }
        slot.ended = true;
        ended_.notify_all();
    }

    // Under the lock. An ended thread has let go of the lock for good, so
    // joining it waits only for its exit.
    void join_ended() {
        std::erase_if(threads_, [](Thread& thread) {
            if (!thread.slot->ended) return false;
            thread.thread.join();
            return true;
        });
    }

    std::mutex mutex_;
    std::condition_variable ended_;  // told whenever a thread ends
    std::vector<Thread> threads_;
    std::vector<Slot*> idle_;
    std::size_t starting_ = 0;  // threads being made, not yet in `threads_`
    bool stopping_ = false;
};

}  // namespace

std::string render_worker_name(std::uint64_t n) { return fmt::format("tessolan-render-{}", n); }

bool WorkerThread::finished() const {
    return !finished_ || finished_->load(std::memory_order_acquire);
}

void WorkerThread::wait() const {
    if (finished_) finished_->wait(false, std::memory_order_acquire);
}

std::expected<WorkerThread, std::string> start_worker_thread(std::string name,
                                                             std::function<void()> body,
                                                             std::size_t leave_free) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    try {
        if (!ThreadStash::stash().run({std::move(name), std::move(body), finished}, leave_free))
            return std::unexpected(
                fmt::format("all {} worker threads are busy; try again when "
                            "one of them has finished",
                            worker_thread_limit()));
    } catch (const std::system_error& e) {
        return std::unexpected(base::thread_refused_text(e));
    } catch (const std::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
    WorkerThread handle;
    handle.finished_ = std::move(finished);
    return handle;
}

void make_idle_worker_threads(std::size_t count) {
    try {
        ThreadStash::stash().make_idle(count);
    } catch (const std::exception&) {
        // Threads not made now are made when work comes for them.
    }
}

std::size_t idle_worker_threads() { return ThreadStash::stash().idle(); }

std::size_t worker_thread_limit(unsigned processors) {
    return std::clamp<std::size_t>(2 * std::size_t{processors}, 8, 32);
}

std::size_t worker_thread_limit() {
    static const std::size_t limit = worker_thread_limit(std::thread::hardware_concurrency());
    return limit;
}

bool worker_threads_stopping() { return ThreadStash::stash().stopping(); }

bool join_worker_threads(std::chrono::milliseconds within) {
    return ThreadStash::stash().stop(std::chrono::steady_clock::now() + within);
}

std::uint64_t reap_finished_workers(std::vector<WorkerThread>& handles) {
    std::erase_if(handles, [](const WorkerThread& handle) { return handle.finished(); });
    return handles.size();
}

}  // namespace ts::renderpool

#pragma once
// The program's worker threads (render pools and background jobs): named,
// kept for the next work when their work returns, at most a number sized
// from the processors, and joined at exit.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace ts::renderpool {

// "tessolan-render-{n}". Linux keeps only the first 15 bytes as the system
// name of the thread; logs use this full name.
std::string render_worker_name(std::uint64_t n);

// The handle of one worker's work. The thread itself belongs to a
// process-wide stash, so dropping the handle never blocks: a busy thread
// goes on with its work and is joined at the latest when the process exits.
class WorkerThread {
  public:
    WorkerThread() = default;

    // True once the work has returned and everything it owned is released.
    bool finished() const;
    // Blocks until finished(): for owners that end their work by asking it
    // to stop and must not outlive it.
    void wait() const;

  private:
    friend std::expected<WorkerThread, std::string> start_worker_thread(std::string name,
                                                                        std::function<void()> body,
                                                                        std::size_t leave_free);

    // The thread sees only a weak reference: at exit, a thread whose
    // handle is still held is not waited for.
    std::shared_ptr<const std::atomic<bool>> finished_;
};

// Runs `body` on a thread named `name` (truncated for the system): one
// whose earlier work returned, waiting for more, or else a new one. Pools
// start afresh after every edit, save and change of settings, and a thread
// at hand takes the first page at once, where a new one costs its creation
// first. The error says why no thread could be had (all that the limit
// allows are busy, or the system refused one) and that a later try may
// succeed. Work that must leave `leave_free` threads of the limit to other
// work (render workers, which every open document wants) is refused once
// fewer would stay free.
std::expected<WorkerThread, std::string> start_worker_thread(std::string name,
                                                             std::function<void()> body,
                                                             std::size_t leave_free = 0);

// Makes threads wait for work until `count` wait, counting those waiting
// already; they end after the same idle time as the others. Threads that
// cannot be made now are made when work comes.
void make_idle_worker_threads(std::size_t count);

// How many threads wait for work now.
std::size_t idle_worker_threads();

// How many worker threads may exist at once: twice the processors, from 8
// to 32.
std::size_t worker_thread_limit(unsigned processors);
std::size_t worker_thread_limit();

// True once the program has begun to end its worker threads: long work
// checks it between steps and stops.
bool worker_threads_stopping();

// At the program's end: ends the waiting threads and waits for the busy
// ones until `within` has passed, then joins them. Those still running
// after it are named in the log and left to the process's end; the answer
// is false then, and the caller ends the process at once rather than
// destroying what they may still use.
bool join_worker_threads(std::chrono::milliseconds within);

// Removes every handle whose work has finished from the list, keeps the
// order of the rest and returns how many remain.
std::uint64_t reap_finished_workers(std::vector<WorkerThread>& handles);

}  // namespace ts::renderpool

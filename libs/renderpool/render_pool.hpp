#pragma once
// The per-document pool of render workers. The interface replaces the wanted
// list in its frames (queue_render_requests) and collects finished results
// (poll_render_pool) in the frame their result waker asked for; the pool
// de-duplicates, renders the most wanted first, drops what is no longer
// wanted, bounds the memory of waiting results, shares one parsed document
// among its workers (a worker that finds it busy interprets on the same bytes
// opened beside it, within its memory limit), and isolates pages that crash
// or overrun the time limit.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renderpool/render_names.hpp"
#include "renderpool/worker_thread.hpp"

namespace ts::renderpool {

inline constexpr std::chrono::nanoseconds kRenderTimeLimit = std::chrono::seconds(20);
// A worker that found no work this long gives its thread back to the
// program's others; the pool starts it again when work comes. So threads
// follow the documents being drawn, not those open.
inline constexpr std::chrono::nanoseconds kRenderIdleFor = std::chrono::seconds(10);

// What a pool runs; the defaults are the real parser, page job and log.
// Tests replace them with slow, stuck or crashing stand-ins.
struct RenderPoolHooks {
    std::chrono::nanoseconds time_limit = kRenderTimeLimit;  // for one phase of one job
    std::chrono::nanoseconds idle_for = kRenderIdleFor;
    std::function<std::unique_ptr<RenderDocument>(DocumentBytes bytes, const std::string* password)>
        open_document;
    std::function<JobOutcome(RenderDocument& document, std::uint64_t page_count, RenderCache& cache,
                             const InterpreterSettings& settings,
                             const std::optional<ReadingParams>& reading,
                             const RenderRequest& request)>
        page_job;
    std::function<void(std::string_view target, std::string_view message)> log_error;
    // Called by a worker whose wait for work ran out, before it decides
    // whether to give its thread back; none by default. Tests queue work
    // in that moment.
    std::function<void()> before_leaving;
};

struct RenderPoolStatistics {
    std::uint64_t parses_started = 0;
    std::uint64_t raster_jobs = 0;
    std::uint64_t jobs_started = 0;
    std::uint64_t region_jobs = 0;
    std::uint64_t text_jobs = 0;
};

struct PoolCore;

// Dropping a pool cancels its work and never waits for a worker: a worker
// busy with a page finishes it, finds the pool gone and ends.
class RenderPool {
  public:
    explicit RenderPool(std::unique_ptr<PoolCore> core);
    RenderPool(RenderPool&&) noexcept;
    RenderPool& operator=(RenderPool&&) noexcept;
    ~RenderPool();

    // The pool's inner state, for the modules that make up the pool.
    PoolCore& core() { return *core_; }
    const PoolCore& core() const { return *core_; }

  private:
    std::unique_ptr<PoolCore> core_;
};

// A pool of `worker_count` workers (0 is taken as 1), started with the first
// request: the first before queue_render_requests returns, the others soon
// after on a thread of their own. With `inline_mode`, or when no worker
// thread could be started, the pool renders in the poll on the caller's
// thread instead.
RenderPool start_render_pool(DocumentBytes bytes, std::uint64_t worker_count, RenderOptions options,
                             bool inline_mode, RenderPoolHooks hooks = {});

// Lets the pool's first open take `opened` instead of opening its bytes,
// when it holds the pool's very bytes (the same buffer) opened with the
// pool's password and the pool renders on worker threads; otherwise it is
// closed. Before the first request.
void hand_opened_document(RenderPool& pool, OpenedDocument opened);

// Adds one worker; false (logged) when its thread cannot be created.
bool spawn_render_worker(RenderPool& pool);

// Replaces what the pool works on with `wanted`, most wanted first.
void queue_render_requests(RenderPool& pool, std::vector<RenderRequest> wanted);

// Worker threads that have not finished yet.
std::uint64_t busy_worker_count(RenderPool& pool);

// How many of the program's worker threads render workers leave to other
// work (tool runs, opens, checks): a quarter of the limit.
std::size_t threads_left_by_render_workers();

// Drops the pool and hands over its worker threads without joining them.
std::vector<WorkerThread> shutdown_render_pool(RenderPool pool);

// Drops the pool as shutdown_render_pool does, but on a worker thread of
// its own: stopping the workers and letting go of what the pool holds (its
// parsed document, the results it kept, its bytes) takes milliseconds on a
// large document, which the caller, the interface thread, does not wait
// for. Dropped in the call when no thread can be had.
void release_render_pool(RenderPool pool);

RenderPoolStatistics render_pool_statistics(const RenderPool& pool);

// Makes `wake` what a worker calls, on its own thread, after it stores a
// result for the poll; it is called at once when results wait already, so
// that none stored before waits for a poll nobody asks for.
void set_result_waker(RenderPool& pool, std::function<void()> wake);
bool has_result_waker(RenderPool& pool);

// Finished results waiting to be collected.
std::uint64_t waiting_result_count(RenderPool& pool);

}  // namespace ts::renderpool

/*
 * Hands out at most one result per poll. With an inline renderer the poll itself draws the next
 * request. Otherwise it first gives up the jobs past the time limit, requeues or fails each and
 * tries to spawn a replacement, and then collects a finished result. Only when there is none and
 * every worker thread is abandoned does it answer a pending request with an error.
 */
#include "renderpool/poll_render_pool.hpp"

#include <limits>

#include "renderpool/pool_core.hpp"
#include "renderpool/time_limits.hpp"

namespace ts::renderpool {

namespace {

std::optional<RenderResult> poll_inline(PoolCore& core) {
    RenderQueue& queue = core.shared->queue;
    std::optional<RenderRequest> request;
    {
        // Held only to take the request: drawing runs without the queue's lock, which is taken
        // again to clear the in-flight entry.
        std::lock_guard lock(queue.mutex);
        request = take_next_request(queue);
    }
    if (!request) return std::nullopt;
    RenderResult result = run_render_request(*core.inline_renderer, *request);
    std::lock_guard lock(queue.mutex);
    queue.in_flight.erase(*request);
    return result;
}

void add_abandoned(PoolCore& core, std::uint64_t count) {
    std::lock_guard lock(core.abandoned_mutex);
    // Compares with the room left, so the sum cannot wrap: at the maximum minus 1, a count of 3
    // exceeds the room of 1 and the total stays at the maximum.
    core.abandoned = count > std::numeric_limits<std::uint64_t>::max() - core.abandoned
                         ? std::numeric_limits<std::uint64_t>::max()
                         : core.abandoned + count;
}

void answer_given_up(PoolCore& core, const GivenUpJob& job) {
    PoolShared& shared = *core.shared;
    // A slow open goes on and is used once it finishes; the request waits
    // for it on another worker.
    if (job.phase == JobPhase::Opening)
        mark_open_overdue(shared.parser);
    else
        retire_shared_parser(shared.parser);
    if (job.phase == JobPhase::SharedDocument || job.phase == JobPhase::Opening) {
        // Tried again: on a document of its own, which shows whether the page
        // itself is at fault, or on the document being opened.
        std::lock_guard lock(shared.queue.mutex);
        requeue_request(shared.queue, job.request);
        shared.queue.changed.notify_all();
        return;
    }
    {
        // Recorded before the error is queued, so the failure is known by the time the caller sees
        // it. The key includes want_text: text that overran does not condemn the page's raster.
        std::lock_guard lock(shared.failed_mutex);
        shared.failed.insert({job.request.page, job.request.want_text});
    }
    std::lock_guard lock(shared.queue.mutex);
    push_made_up_result(
        shared.queue,
        made_up_error(job.request, page_overrun_message(job.request, core.time_limit)));
}

void spawn_replacement(PoolCore& core) {
    std::lock_guard lock(core.replacements_mutex);
    // The allowance shrinks only when a worker was really spawned; a failed spawn leaves it for a
    // later overrun.
    if (core.replacements_left > 0 && spawn_worker(core)) --core.replacements_left;
}

bool every_worker_abandoned(PoolCore& core) {
    std::size_t threads = 0;
    {
        std::lock_guard lock(core.workers_mutex);
        threads = core.workers.size();
    }
    std::lock_guard lock(core.abandoned_mutex);
    // A pool that has no threads yet does not count as abandoned, though 0 >= 0 would hold.
    return threads > 0 && core.abandoned >= threads;
}

}  // namespace

std::optional<RenderResult> poll_render_pool(RenderPool& pool) {
    PoolCore& core = pool.core();
    if (core.inline_renderer) return poll_inline(core);

    PoolShared& shared = *core.shared;
    const std::vector<GivenUpJob> given_up =
        give_up_overrunning_jobs(shared, core.time_limit, std::chrono::steady_clock::now());
    add_abandoned(core, given_up.size());
    for (const GivenUpJob& job : given_up) {
        answer_given_up(core, job);
        spawn_replacement(core);
    }

    std::optional<RenderResult> answer;
    {
        std::lock_guard lock(shared.queue.mutex);
        answer = collect_most_wanted(shared.queue);
        shared.queue.changed.notify_all();
    }
    wake_idle_workers(core);
    if (answer || !every_worker_abandoned(core)) return answer;

    // No worker is left to take this request, so the poll takes it and clears it from in_flight
    // itself. Each poll answers one, so the pending requests drain over successive polls.
    std::lock_guard lock(shared.queue.mutex);
    const std::optional<RenderRequest> request = take_next_request(shared.queue);
    if (!request) return std::nullopt;
    shared.queue.in_flight.erase(*request);
    return made_up_error(*request, kAllWorkersOverran);
}

std::optional<std::chrono::steady_clock::time_point> next_time_limit(RenderPool& pool) {
    PoolCore& core = pool.core();
    return first_overrun(*core.shared, core.time_limit);
}

}  // namespace ts::renderpool

/*
 * Finds the jobs in the worker slots that ran past the time limit and words the messages about
 * them. Giving up jobs and foretelling the first overrun both scan under slots_mutex and pass over
 * a slot without a request or in an untimed phase.
 */
#include "renderpool/time_limits.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ts::renderpool {

namespace {

// Whole seconds as the messages show them: at least 1, no decimals.
std::string limit_seconds(std::chrono::nanoseconds limit) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
    const auto nanos = limit - seconds;
    const float s = static_cast<float>(seconds.count()) + static_cast<float>(nanos.count()) / 1e9f;
    // The lower bound keeps a short limit from reading as 0 s: 200 ms gives 1, and 2.7 s rounds to
    // 3.
    return fmt::format("{:.0f}", std::max(s, 1.0f));
}

// Waiting for the shared document uses up none of a job's limit.
bool is_timed(JobPhase phase) { return phase != JobPhase::AwaitingShared; }

}  // namespace

std::string skipped_earlier_message(const RenderRequest& request) {
    return fmt::format("page {} was skipped earlier because rendering failed or took too long",
                       request.page + 1);
}

std::string page_overrun_message(const RenderRequest& request, std::chrono::nanoseconds limit) {
    return fmt::format(
        "{} {} took longer than {} s and was skipped; the page may be damaged or extremely complex",
        request.want_text ? "text extraction for page" : "page", request.page + 1,
        limit_seconds(limit));
}

std::string open_overrun_message(std::chrono::nanoseconds limit) {
    return fmt::format(
        "opening the document took longer than {} s and was skipped; the file may be damaged or "
        "extremely complex",
        limit_seconds(limit));
}

std::vector<GivenUpJob> give_up_overrunning_jobs(PoolShared& pool, std::chrono::nanoseconds limit,
                                                 std::chrono::steady_clock::time_point now) {
    std::vector<GivenUpJob> given_up;
    // Taken in the order slots_mutex, stop_mutex; code that needs both must keep it, or two
    // threads can deadlock.
    std::lock_guard slots_lock(pool.slots_mutex);
    std::lock_guard stop_lock(pool.stop_mutex);
    for (std::size_t n = 0; n < pool.slots.size(); ++n) {
        WorkerSlot& slot = pool.slots[n];
        if (!slot.request || !is_timed(slot.phase)) continue;
        // A phase may have started after the caller read now; it then counts as zero time instead
        // of a negative one.
        const auto elapsed =
            std::max(now - slot.phase_start, std::chrono::steady_clock::duration::zero());
        if (elapsed <= limit) continue;
        given_up.push_back({n, *slot.request, slot.phase});
        // The request is copied out first, as this clears it; the next call passes over the empty
        // slot, so a job is given up once.
        slot.request.reset();
        slot.cancel->store(true);
        slot.valid->store(false);
        pool.stop_flags.at(n)->store(true);
    }
    return given_up;
}

std::optional<std::chrono::steady_clock::time_point> first_overrun(PoolShared& pool,
                                                                   std::chrono::nanoseconds limit) {
    std::optional<std::chrono::steady_clock::time_point> first;
    std::lock_guard lock(pool.slots_mutex);
    for (const WorkerSlot& slot : pool.slots) {
        if (!slot.request || !is_timed(slot.phase)) continue;
        // Overrun means longer than the limit: one tick past it.
        const auto at = slot.phase_start + limit + std::chrono::steady_clock::duration(1);
        if (!first || at < *first) first = at;
    }
    return first;
}

}  // namespace ts::renderpool

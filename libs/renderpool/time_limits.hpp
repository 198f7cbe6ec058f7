#pragma once
// The time limit of render jobs: finding the jobs that overran it, and the
// texts that answer for them.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "renderpool/pool_core.hpp"

namespace ts::renderpool {

inline constexpr const char* kAllWorkersOverran =
    "all render workers exceeded their time limits; close and reopen the document to try again";

// "page {n} was skipped earlier because rendering failed or took too long"
std::string skipped_earlier_message(const RenderRequest& request);

// "{what} {n} took longer than {s} s and was skipped; the page may be damaged
// or extremely complex", what being "text extraction for page" or "page".
std::string page_overrun_message(const RenderRequest& request, std::chrono::nanoseconds limit);

// The same for opening the document, which every job of the pool needs.
std::string open_overrun_message(std::chrono::nanoseconds limit);

struct GivenUpJob {
    std::size_t worker = 0;
    RenderRequest request;
    JobPhase phase = JobPhase::Opening;
};

// Clears every slot whose timed phase has lasted longer than `limit`: the
// job is cancelled, its result made invalid and its worker told to stop
// after it. Returns the jobs given up, in slot order.
std::vector<GivenUpJob> give_up_overrunning_jobs(PoolShared& pool, std::chrono::nanoseconds limit,
                                                 std::chrono::steady_clock::time_point now);

// When the first running job's timed phase overruns `limit`, if one runs.
std::optional<std::chrono::steady_clock::time_point> first_overrun(PoolShared& pool,
                                                                   std::chrono::nanoseconds limit);

}  // namespace ts::renderpool

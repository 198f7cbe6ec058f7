#pragma once
// Collecting results from a render pool, once or more per frame. The poll is
// the only place where time limits are enforced and overrunning workers are
// given up and replaced.
#include <chrono>
#include <optional>

#include "renderpool/render_pool.hpp"

namespace ts::renderpool {

// At most one result: the finished one the caller wants most, or an error
// the pool made up. Never waits for a worker.
std::optional<RenderResult> poll_render_pool(RenderPool& pool);

// When a poll must come to give up a job that overruns its time limit, if
// one runs: an owner that polls only when results wake it polls then too.
std::optional<std::chrono::steady_clock::time_point> next_time_limit(RenderPool& pool);

}  // namespace ts::renderpool

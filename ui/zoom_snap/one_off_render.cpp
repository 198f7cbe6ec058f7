/*
 * Runs one request on a single-worker render pool and polls until a result or the deadline ends
 * the wait, then shuts the pool down and hands its threads to the caller.
 */
#include "ui/zoom_snap/one_off_render.hpp"

#include <chrono>
#include <thread>

#include "renderpool/poll_render_pool.hpp"
#include "renderpool/time_limits.hpp"

namespace ts::ui {

namespace {

// The pool gives a job up in its poll once the limit has passed; this wait
// ends a little later in any case.
constexpr std::chrono::seconds kWaitBeyondLimit{5};
constexpr std::chrono::milliseconds kPollInterval{2};

}  // namespace

OneOffRender render_one_off(renderpool::DocumentBytes bytes, renderpool::RenderOptions options,
                            const renderpool::RenderRequest& request,
                            renderpool::RenderPoolHooks hooks) {
    // Copied first because hooks is moved into the pool below.
    const std::chrono::nanoseconds limit = hooks.time_limit;
    renderpool::RenderPool pool =
        renderpool::start_render_pool(std::move(bytes), 1, std::move(options), false,
                                      std::move(hooks));
    renderpool::queue_render_requests(pool, {request});
    OneOffRender out;
    // Counted from after the pool's start, so start-up time doesn't shorten the wait; a limit of
    // 10 s ends it after about 15 s.
    const auto deadline = std::chrono::steady_clock::now() + limit + kWaitBeyondLimit;
    for (;;) {
        // Polled before the clock is checked, so a result that is ready at the deadline still
        // counts.
        if (auto result = renderpool::poll_render_pool(pool)) {
            out.result = std::move(*result);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            out.result.request = request;
            out.result.error = renderpool::page_overrun_message(request, limit);
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    out.workers = renderpool::shutdown_render_pool(std::move(pool));
    return out;
}

}  // namespace ts::ui

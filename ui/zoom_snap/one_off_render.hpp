#pragma once
// One page render for the interface thread that must wait for it: run on a
// render pool of one worker, so a page that never finishes is given up after
// the pool's time limit instead of freezing the window.
#include <vector>

#include "renderpool/render_pool.hpp"

namespace ts::ui {

struct OneOffRender {
    renderpool::RenderResult result;  // pixels, or the error text
    std::vector<renderpool::WorkerThread> workers;  // the pool's threads, not joined
};

// Renders the request and waits at most the hooks' time limit (plus the
// start of the pool) for it; an overrun gives the pool's overrun text.
OneOffRender render_one_off(renderpool::DocumentBytes bytes, renderpool::RenderOptions options,
                            const renderpool::RenderRequest& request,
                            renderpool::RenderPoolHooks hooks = {});

}  // namespace ts::ui

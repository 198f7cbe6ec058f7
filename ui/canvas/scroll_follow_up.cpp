/*
 * Computes scroll deltas and the current page from the values passed in; only `pending` is written
 * back. A correction's request and anchor go into exactly one of the two correction functions, as
 * after_loop says.
 */
#include "ui/canvas/scroll_follow_up.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

namespace {

ViewPoint plus(ViewPoint a, ViewPoint b) { return {a.x + b.x, a.y + b.y}; }

}  // namespace

ViewPoint correction_before_loop(const ScrollCorrection& c) {
    ViewPoint delta = plus(c.step, c.wheel);
    delta.y -= c.header;
    delta = plus(delta, c.momentum);
    if (!c.after_loop) delta = plus(delta, plus(c.request, c.anchor));
    return delta;
}

ViewPoint correction_after_loop(const ScrollCorrection& c, double scroll_hold_until,
                                ViewPoint& pending) {
    if (!c.after_loop) return {};
    ViewPoint extra{};
    // While a hold is set, the pending scroll stays stored for a later frame.
    if (scroll_hold_until == 0.0) {
        extra = pending;
        pending = {};
    }
    return plus(plus(c.request, c.anchor), extra);
}

bool usable_delta(ViewPoint delta) {
    return std::isfinite(delta.x) && std::isfinite(delta.y) && (delta.x != 0 || delta.y != 0);
}

float edge_scroll_amount(const ViewRect& view_rect, float pointer_y, float frame_seconds) {
    if (!std::isfinite(pointer_y) || !std::isfinite(frame_seconds)) return 0;
    const float top = view_rect.min_y, bottom = view_rect.max_y;
    // Written as a negation so that a NaN height is turned away too.
    if (!(bottom - top >= kEdgeScrollMinView)) return 0;
    float depth = 0;
    if (pointer_y > bottom - kEdgeScrollBand)
        depth = pointer_y - (bottom - kEdgeScrollBand);
    else if (pointer_y < top + kEdgeScrollBand)
        depth = pointer_y - (top + kEdgeScrollBand);
    else
        return 0;
    const float dt = std::min(std::max(frame_seconds, 0.0f), kEdgeScrollMaxFrame);
    depth = std::max(depth, -1'000'000.0f);
    // A pointer 10 points above the bottom edge has depth 20 and speed -400, so a 0.016 second
    // frame moves the content by -6.4.
    const float speed =
        depth > 1'000'000.0f ? -kEdgeScrollSpeed * 1'000'000.0f : -kEdgeScrollSpeed * depth;
    return speed * dt;
}

std::uint64_t choose_current_page(const VisibilityFacts& facts, bool continuous) {
    std::uint64_t most_visible = facts.most_visible_page;
    // The half point keeps the page from flipping between near equals: 499.6 visible against a
    // best of 500 stays current.
    if (facts.current_visible_height >= facts.best_visible_height - 0.5f ||
        facts.current_visible_height >= facts.current_full_height - 0.5f)
        most_visible = facts.current_page;
    if (!continuous) return facts.current_page;
    return facts.pressed_page.value_or(most_visible);
}

}  // namespace ts::ui

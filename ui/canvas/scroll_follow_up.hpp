#pragma once
// What remains of a frame after the page loop: the scroll correction kept
// for the end of the frame, the automatic scrolling while a text selection
// is dragged near the top or bottom edge, and the choice of the current page.
#include <cstdint>
#include <limits>
#include <optional>

#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

inline constexpr float kEdgeScrollMinView = 120.0f;  // points of view height
inline constexpr float kEdgeScrollBand = 30.0f;      // points inside each edge
inline constexpr float kEdgeScrollSpeed = 20.0f;     // points per second per point of depth
inline constexpr float kEdgeScrollMaxFrame = 0.05f;  // seconds of one frame counted at most

// Parts of an immediate scroll the document view asks for, in scroll offset
// terms (positive towards the end of the content). `request` and `anchor`
// wait for the end of the frame when `after_loop` is set.
struct ScrollCorrection {
    ViewPoint request;   // a jump: scroll request, in-page position
    ViewPoint anchor;    // keeps a zoomed point under the pointer
    ViewPoint step;      // keyed scrolling
    ViewPoint wheel;     // wheel scrolling the view handles itself
    float header = 0;    // taken off the y of `step` + `wheel`
    ViewPoint momentum;  // the wheel momentum's share of this frame
    bool after_loop = false;
};

// The delta applied before the page loop.
ViewPoint correction_before_loop(const ScrollCorrection& c);

// The delta applied after the page loop: the deferred parts plus the
// toolkit's pending scroll, which is taken (zeroed) unless the view holds
// wheel scrolling back. Zero when the correction is not deferred.
ViewPoint correction_after_loop(const ScrollCorrection& c, double scroll_hold_until,
                                ViewPoint& pending);

// Whether a delta is worth applying: finite and not zero.
bool usable_delta(ViewPoint delta);

// How far the content moves this frame while a selection is dragged with
// the pointer at `pointer_y` (negative: the content below comes up); 0
// inside the bands' middle, in a view under 120 points, or for values that
// are not numbers.
float edge_scroll_amount(const ViewRect& view_rect, float pointer_y, float frame_seconds);

// What the page loop found about visibility.
struct VisibilityFacts {
    std::uint64_t current_page = 0;
    std::uint64_t most_visible_page = 0;
    float best_visible_height = -1.0f;
    float current_visible_height = -1.0f;  // when the current page was painted
    float current_full_height = std::numeric_limits<float>::infinity();  // likewise
    std::optional<std::uint64_t> pressed_page{};  // under a primary press this frame
};

// The tab's current page after the frame: only continuous layouts follow
// the view; the current page stays while it shows within half a point of
// the best page, or wholly.
std::uint64_t choose_current_page(const VisibilityFacts& facts, bool continuous);

}  // namespace ts::ui

#pragma once
// The geometry of Prepare Form on the screen: the primary widget's corner
// handles, the moved or resized rectangle a drag previews, and rectangles
// between the screen and PDF space of a page. Points on the screen map to
// the page with screen_to_page_point (ui/canvas/page_point.hpp).
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {

inline constexpr float kHandleReach = 6.0f;  // screen points from a corner
inline constexpr float kMinResizedSide = 4.0f;

struct CornerHit {
    ViewPoint corner;
    bool at_min_x = false;  // on the rectangle's smaller x edge
    bool at_min_y = false;  // on its top edge
};

// The first corner within 6 points of the pointer, tested top-left,
// top-right, bottom-left, bottom-right.
std::optional<CornerHit> hit_corner_handle(const ViewRect& rect, ViewPoint pointer);

// The rectangle as a drag of (dx, dy) leaves it: moved for Move, the
// grabbed corner dragged for Resize (with `keep_aspect`, the ratio kept and
// both sides at least 4 points), unchanged otherwise. Always normalised.
ViewRect resize_rect_by_handle(const ViewRect& rect, PrepareGesture gesture, float dx, float dy,
                               bool keep_aspect);

// A screen rectangle in PDF space of the page (x0, y0, x1, y1), and back.
// `page` must lie inside `pages`.
std::array<double, 4> page_rect_from_screen(const PageGeometry& geometry,
                                            std::span<const PageInfo> pages, std::uint64_t page,
                                            const ViewRect& rect);
ViewRect page_rect_to_screen(const PageGeometry& geometry, std::span<const PageInfo> pages,
                             std::uint64_t page, const std::array<double, 4>& rect);

}  // namespace ts::ui

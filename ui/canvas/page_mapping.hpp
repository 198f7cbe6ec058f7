#pragma once
// Between PDF page space and the screen: the one rectangle mapping every
// overlay uses, and the nearest drop slot of a page grid.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ui/canvas/page_info.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// Where one page is painted this frame.
struct PageGeometry {
    ViewRect rect;               // on the screen
    ViewSize size;               // displayed page size in points, each side at least 1
    std::uint16_t rotation = 0;  // the view rotation
};

// A rectangle of PDF page space (x0, y0, x1, y1, y upward) on the screen:
// through the page box, the page's own rotation and the view rotation onto
// the painted rectangle, corners in order.
ViewRect to_page_fraction(const PageGeometry& geometry, const PageInfo& page,
                          const std::array<float, 4>& rect);

struct Slot {
    std::uint64_t item = 0;
    ViewRect rect;
};

// The insertion index at the point: the nearest slot's item (the earlier one
// on ties), plus one when the point is not left of its middle; none without
// slots.
std::optional<std::uint64_t> nearest_slot(std::span<const Slot> slots, ViewPoint point);

}  // namespace ts::ui

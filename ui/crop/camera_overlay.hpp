#pragma once
// The camera corners painted on their page: the page outside the corner
// quadrilateral dimmed, the quadrilateral outlined, a round handle on
// each corner.
#include <array>
#include <cstddef>

#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// The page corner (top-left, top-right, bottom-right, bottom-left of `page`)
// nearest to the point; the lower index on equal distances.
std::size_t nearest_page_corner(const ViewRect& page, ViewPoint point);

// The dimming band as four quadrilaterals, vertices in drawing order: for
// quadrilateral i, corners C(i), C(i + 1), then page corners P(k + i + 1),
// P(k + i), with k the page corner nearest to C0.
std::array<ViewPoint, 16> camera_dimming_quads(const std::array<ViewPoint, 4>& corners,
                                               const ViewRect& page);

// The page step.
void camera_corners_overlay(PageStepContext& step);

}  // namespace ts::ui

#pragma once
// Where the corners of a photographed document, found in page space, sit
// in the page picture.
#include <array>

#include "ui/canvas/page_info.hpp"

namespace ts::ui {

using CornerPoints = std::array<std::array<float, 2>, 4>;

// Each corner relative to the page box (width and height at least 0.001,
// y downward), turned by the page's rotation, scaled to the picture's size.
CornerPoints camera_corners_to_view(const CornerPoints& corners, const PageInfo& page,
                                    float picture_width, float picture_height);

}  // namespace ts::ui

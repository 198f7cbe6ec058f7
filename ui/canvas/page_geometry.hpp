#pragma once
// Drawing page images onto a painted page and mapping screen points back to
// the page: a texture over part of the page, a placed image in PDF space
// turned by its own rotation, and the screen point in page units.
#include <imgui.h>

#include <array>
#include <cstdint>

#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// Screen corners of the part [x0, x1] × [y0, y1] of the page (fractions of
// the unrotated page from its top-left corner), for the texture corners
// (0, 0), (1, 0), (1, 1), (0, 1) in that order, turned by the view rotation.
std::array<ViewPoint, 4> page_texture_corners(const PageGeometry& geometry, float x0, float y0,
                                              float x1, float y1);

// Paints the texture stretched over that part of the page.
void paint_page_texture(ImDrawList& draw, ImTextureID texture, const PageGeometry& geometry,
                        float x0, float y0, float x1, float y1);

// A screen point in page units from the top-left corner of the unrotated page.
ViewPoint screen_to_page_units(const PageGeometry& geometry, ViewPoint point);

// Screen corners, for texture corners (0, 0), (1, 0), (1, 1), (0, 1), of an
// image placed into `rect` (x0, y0, x1, y1 in PDF space of the page, y
// upward), turned by `item_rotation` (0, 90, 180, 270), the page's own
// rotation and the view rotation.
std::array<ViewPoint, 4> placed_image_corners(const PageGeometry& geometry, const PageInfo& page,
                                              const std::array<double, 4>& rect,
                                              std::uint64_t item_rotation);

void paint_placed_image(ImDrawList& draw, ImTextureID texture, const PageGeometry& geometry,
                        const PageInfo& page, const std::array<double, 4>& rect,
                        std::uint64_t item_rotation, ImU32 tint);

}  // namespace ts::ui

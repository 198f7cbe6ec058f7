#pragma once
// Page sizes and raster sizes: the limits every raster obeys.
#include <array>
#include <cstdint>
#include <expected>
#include <string>

#include "render/render_request.hpp"

namespace ts::render {

// One entry of the renderer's page list. Boxes are x0, y0, x1, y1 in
// default user space; rotation is 0, 90, 180 or 270.
struct PageEntry {
    std::array<double, 4> media{};
    std::array<double, 4> crop{};
    float user_unit = 1.0f;
    int rotation = 0;
    // The page object; 0 for a page written directly into its parent's /Kids.
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
};

// The page as it is drawn: its size in points after UserUnit and rotation,
// and the box of default user space that becomes the picture.
struct PageFrame {
    float width = 0;
    float height = 0;
    std::array<double, 4> box{};  // x0, y0, x1, y1, unrotated, before UserUnit
};

// The visible box (media ∩ crop), A4 when empty or tiny, at least one
// point times UserUnit, rotated. Fails with "page {n} has an empty or invalid
// page box ({w}×{h} pt)".
std::expected<PageFrame, std::string> page_frame(const PageEntry& entry, std::uint64_t page_index);

// Pixel size, scale and offset of a raster of the page.
struct RasterGeometry {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    float scale = 1.0f;
    float offset_x = 0;
    float offset_y = 0;
};

RasterGeometry raster_geometry(const PageFrame& frame, const RenderRequest& request);

// A float as Rust prints an f32: shortest round-trip digits, never an
// exponent, "NaN" and "inf".
std::string format_f32(float value);

}  // namespace ts::render

#pragma once
// Where a rendered page carries visible content.
#include <cstdint>
#include <optional>
#include <span>

#include "render/colour.hpp"

namespace ts::ui {

// Pixel columns [left, right) and rows [top, bottom).
struct PixelBox {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// A pixel shows content when it is not (nearly) transparent and not (nearly) white.
inline bool is_content_pixel(render::Rgba p) {
    return p.a > 16 && (p.r < 240 || p.g < 240 || p.b < 240);
}

// The smallest box around every content pixel of the raster; none when it
// has none, or when the pixels do not cover width × height.
std::optional<PixelBox> visible_content_box(std::span<const render::Rgba> pixels,
                                            std::uint32_t width, std::uint32_t height);

}  // namespace ts::ui

#pragma once
// The photographed sheet of a page raster turned back into an upright
// rectangle.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "geom/perspective.hpp"

namespace ts::engine {

using geom::PageCorners;

// 8-bit RGB, three bytes a pixel, rows from the top.
struct RgbPicture {
    std::vector<std::uint8_t> samples;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The straightened picture is at most this many pixels, scaled down evenly.
inline constexpr double kMaxStraightenedPixels = 4e7;

// `rgba` is premultiplied, four bytes a pixel; `corners` in raster pixels,
// in any order. Pixels whose source lies off the raster are white.
std::expected<RgbPicture, std::string> straighten_page(std::span<const std::uint8_t> rgba,
                                                       std::uint32_t width, std::uint32_t height,
                                                       const PageCorners& corners);

}  // namespace ts::engine

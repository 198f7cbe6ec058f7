#pragma once
// The photographed sheet of a page raster turned back into an upright
// rectangle.
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "engine/rgb_picture.hpp"
#include "geom/perspective.hpp"

namespace ts::engine {

using geom::PageCorners;

// The straightened picture is at most this many pixels, scaled down evenly.
inline constexpr double kMaxStraightenedPixels = 4e7;

// `rgba` is premultiplied, four bytes a pixel; `corners` in raster pixels,
// in any order. Pixels whose source lies off the raster are white.
std::expected<RgbPicture, std::string> straighten_page(std::span<const std::uint8_t> rgba,
                                                       std::uint32_t width, std::uint32_t height,
                                                       const PageCorners& corners);

}  // namespace ts::engine

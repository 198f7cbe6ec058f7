#pragma once
// Test-made photographs of a sheet: a light quadrilateral with lines of
// dark "text" on a dark table, drawn at known corners.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geom/perspective.hpp"

namespace ts::engine::testing {

struct SheetPhoto {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;   // three bytes a pixel
    std::vector<std::uint8_t> rgba;  // opaque, four bytes a pixel
};

inline bool inside_convex(const geom::PageCorners& c, double x, double y) {
    for (std::size_t i = 0; i < 4; ++i) {
        const geom::Point a = c[i], b = c[(i + 1) % 4];
        if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0) return false;
    }
    return true;
}

// `corners` clockwise on screen. The sheet is lit unevenly: brighter at
// its top-left.
inline SheetPhoto sheet_photo(std::uint32_t width, std::uint32_t height,
                              const geom::PageCorners& corners) {
    SheetPhoto photo{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 3),
                     std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    const auto homography = geom::solve_homography(corners, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint8_t value = static_cast<std::uint8_t>(45 + (x + y) % 7);  // the table
            if (inside_convex(corners, px, py)) {
                const geom::Point s = homography->map({px, py}).point;
                const double light = 235 - 40 * (s.x + s.y) / 2;
                const bool ink = s.y > 0.15 && s.y < 0.85 && std::fmod(s.y * 20, 1.0) < 0.35 &&
                                 s.x > 0.12 && s.x < 0.88;
                value = static_cast<std::uint8_t>(ink ? 40 : light);
            }
            const std::size_t i = std::size_t{y} * width + x;
            std::fill_n(photo.rgb.data() + i * 3, 3, value);
            std::fill_n(photo.rgba.data() + i * 4, 3, value);
            photo.rgba[i * 4 + 3] = 255;
        }
    }
    return photo;
}

}  // namespace ts::engine::testing

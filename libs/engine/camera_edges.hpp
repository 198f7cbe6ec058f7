#pragma once
// Where the four corners of a photographed sheet lie in a page raster: the
// straight edges of a coarse luma grid, found by a Hough transform and
// chosen as the large quadrilateral best backed by edges on all sides.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geom/perspective.hpp"

namespace ts::engine {

struct LumaGrid {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<float> cells;  // row-major
};

struct EdgeCell {
    bool edge = false;
    float magnitude = 0;
    float angle = 0;  // radians, dark towards bright
};

// x·cos θ + y·sin θ = ρ, in grid cells.
struct HoughLine {
    double theta = 0;
    double rho = 0;
};

// Each cell the 1 2 1 / 2 4 2 / 1 2 1 weighted mean of its neighbourhood,
// the border repeated.
LumaGrid smooth_grid(const LumaGrid& grid);

// `rgba` premultiplied, four bytes a pixel. The corners are in raster
// pixels, the one nearest the top-left first, then clockwise on screen;
// nothing when no convincing sheet is found.
std::optional<geom::PageCorners> detect_page_corners(std::span<const std::uint8_t> rgba,
                                                     std::uint32_t width, std::uint32_t height);

}  // namespace ts::engine

#pragma once
// Where two renderings of a page differ: 8 x 8 pixel cells with a colour
// difference, grouped into rectangles.
#include <cstdint>
#include <span>
#include <vector>

namespace ts::compare {

// RGBA pixels, rows top to bottom without padding; pixels past the end of
// the bytes are not compared.
struct RasterView {
    std::span<const std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Pixels of the first picture, x0 and y0 inclusive, x1 and y1 exclusive.
struct DiffRegion {
    std::uint32_t x0 = 0;
    std::uint32_t y0 = 0;
    std::uint32_t x1 = 0;
    std::uint32_t y1 = 0;
    friend bool operator==(const DiffRegion&, const DiffRegion&) = default;
};

inline constexpr std::uint32_t kDiffCell = 8;

// The second picture is sampled at the first's pixels (nearest neighbour);
// a pixel differs when R, G or B differs by more than `tolerance`.
std::vector<DiffRegion> diff_page_rasters(const RasterView& first, const RasterView& second,
                                          std::uint8_t tolerance);

}  // namespace ts::compare

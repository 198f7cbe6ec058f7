#pragma once
// Field shapes on a page picture: adaptive threshold against a local mean,
// long ink runs as walls, enclosed white regions as boxes, long thin
// horizontal components as underlines. Integer arithmetic only, linear in
// the pixel count.
#include <cstdint>
#include <span>
#include <vector>

#include "forms/detected_shapes.hpp"

namespace ts::forms {

// RGBA pixels, rows top first; `scale` is pixels per point. Unusable input
// (scale outside 0.25..20, a side below 8, more than 12,000,000 pixels, a
// byte count other than 4 x width x height) gives no shapes. The shapes are
// in points from the picture's lower-left corner.
DetectedShapes detect_fields_raster(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                    std::uint32_t height, double scale);

// The positions of the runs of a 0/1 mask, along rows or columns, that are
// at least `min_length` long, with gaps of at most `max_gap`, and at least
// three quarters ink; gaps inside a kept run are marked too.
std::vector<std::uint8_t> find_ink_runs(std::span<const std::uint8_t> mask, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t min_length,
                                        std::uint32_t max_gap, bool horizontal);

}  // namespace ts::forms

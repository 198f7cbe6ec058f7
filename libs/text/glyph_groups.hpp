#pragma once
// The split of a page's glyphs into groups that can each be read in one
// direction: text set along a curve, tilted text sharing one direction, and
// the four upright orientations.
#include <array>
#include <cstddef>
#include <vector>

#include "text/text_glyph.hpp"

namespace ts::text {

struct GlyphGroups {
    std::vector<std::vector<std::size_t>> curved_runs;
    std::vector<std::vector<std::size_t>> direction_groups;  // the first glyph gives the direction
    std::array<std::vector<std::size_t>, 4> buckets;         // by orientation
};

GlyphGroups split_glyph_groups(const std::vector<TextGlyph>& glyphs);

// The glyph indices of each orientation, whatever their tilt.
std::array<std::vector<std::size_t>, 4> orientation_buckets(const std::vector<TextGlyph>& glyphs);

// A glyph whose direction is more than about 8.6 degrees off both axes.
bool is_tilted(const TextGlyph& glyph);

// Same sense of direction and at most about 8.6 degrees apart.
bool is_parallel(Vec2 d, Vec2 e);

}  // namespace ts::text

#pragma once
// The split of a page's glyphs into groups that can each be read in one
// direction: text set along a curve, tilted text sharing one direction, and
// the four upright orientations.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "text/text_glyph.hpp"

namespace ts::text {

// A glyph measured in a direction d: its start and end edges along d and
// its extent across d.
struct GlyphMeasure {
    double lower;   // smaller of the two edge positions along d
    double higher;  // larger one
    double across_min;
    double across_max;
    double height() const { return across_max - across_min; }
    double centre() const { return (across_min + across_max) / 2; }
};

GlyphMeasure measure_glyph(const TextGlyph& g, Vec2 d);

struct GlyphGroups {
    std::vector<std::vector<std::size_t>> curved_runs;
    std::vector<std::vector<std::size_t>> direction_groups;  // the first glyph gives the direction
    std::array<std::vector<std::size_t>, 4> buckets;         // by orientation
    // Each glyph measured in its own direction, when the page may hold a
    // curved run (empty otherwise): finding the runs needs them, and so does
    // straightening them.
    std::vector<GlyphMeasure> own_measures;
};

GlyphGroups split_glyph_groups(const std::vector<TextGlyph>& glyphs);

// The orientation of every glyph when none is tilted and all share one, as
// on most pages: the split then gives one bucket of every glyph in order.
// None for no glyphs.
std::optional<std::uint64_t> one_upright_orientation(const std::vector<TextGlyph>& glyphs);

// The glyph indices of orientation `orientation`, whatever their tilt.
std::vector<std::size_t> orientation_bucket(const std::vector<TextGlyph>& glyphs,
                                            std::uint64_t orientation);

// A glyph whose direction is more than about 8.6 degrees off both axes.
bool is_tilted(const TextGlyph& glyph);

// Same sense of direction and at most about 8.6 degrees apart.
bool is_parallel(Vec2 d, Vec2 e);

// Exactly the same direction, bit for bit: a glyph measured in it measures
// as in its own.
inline bool same_direction(Vec2 d, Vec2 e) {
    return std::bit_cast<std::uint64_t>(d.x) == std::bit_cast<std::uint64_t>(e.x) &&
           std::bit_cast<std::uint64_t>(d.y) == std::bit_cast<std::uint64_t>(e.y);
}

}  // namespace ts::text

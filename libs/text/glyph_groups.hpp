#pragma once
// The split of a page's glyphs into groups that can each be read in one
// direction: text set along a curve, tilted text sharing one direction, and
// the four upright orientations.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "text/float_order.hpp"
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

// Always inline: a measure handed back through memory a field at a time and
// read back in pairs held up every glyph measured.
[[gnu::always_inline]] inline GlyphMeasure measure_glyph(const TextGlyph& g, Vec2 d) {
    std::array<double, 4> along, across;
    for (std::size_t k = 0; k < g.quad.size(); ++k) {
        const TextPoint& p = g.quad[k];
        along[k] = d.x * p.x + d.y * p.y;
        across[k] = d.x * p.y - d.y * p.x;
    }
    const double start = (along[0] + along[3]) / 2;
    const double end = (along[1] + along[2]) / 2;
    const double first = across[0];
    // With the first operands defined, the minimum and maximum that ignore
    // an undefined operand give what the plain ones give, at a fraction of
    // their cost: nearly every glyph.
    if (!std::isnan(start) && !std::isnan(first)) {
        return {std::min(start, end), std::max(start, end),
                std::min(std::min(std::min(first, across[1]), across[2]), across[3]),
                std::max(std::max(std::max(first, across[1]), across[2]), across[3])};
    }
    GlyphMeasure m{min_ignoring_nan(start, end), max_ignoring_nan(start, end), first, first};
    // The first corner against itself would change nothing, even undefined.
    for (std::size_t k = 1; k < across.size(); ++k) {
        m.across_min = min_ignoring_nan(m.across_min, across[k]);
        m.across_max = max_ignoring_nan(m.across_max, across[k]);
    }
    return m;
}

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

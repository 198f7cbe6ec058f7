/*
 * Finds glyphs that repeat, in the same place and with the same text, the source glyphs of a
 * replacement record, and puts the record's replacement text in their stead. Unmarked glyphs are
 * first sorted into a grid by their box corner, then each record looks up the cells around its
 * first source glyph. Matches are gathered before anything moves, because grid, marks and matches
 * all hold indices into the input.
 */
#include "text/repeated_sources.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "text/float_order.hpp"
#include "text/text_chars.hpp"
#include "text/text_device.hpp"

namespace ts::text {

namespace {

// Grid cells of 8 page units; a record whose neighbourhood covers more cells
// is skipped, and all records share one work budget.
constexpr float kCellSize = 8;
constexpr std::uint64_t kMaxCellsPerRecord = 4096;
constexpr std::uint64_t kWorkBudget = 4'194'304;

// A double outside the int64 range has no defined conversion, so huge values are clamped and NaN
// goes to cell 0. Flooring keeps negatives apart: -1 falls in cell -1, not 0.
std::int64_t cell_of(float v) {
    const double c = std::floor(static_cast<double>(v) / kCellSize);
    if (std::isnan(c)) return 0;
    if (c >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (c <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(c);
}

struct CellHash {
    std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& c) const {
        return static_cast<std::size_t>(static_cast<std::uint64_t>(c.first) *
                                            0x9E3779B97F4A7C15ull ^
                                        static_cast<std::uint64_t>(c.second));
    }
};

// The half-open range [first, last) of input glyphs, and the index of the record they repeat.
struct Match {
    std::size_t first;
    std::size_t last;
    std::size_t record;
};

}  // namespace

// The records' glyph_index values count in the input; once a match is merged or dropped, later
// glyphs stand at lower positions in the result.
std::vector<TextGlyph> replace_repeated_sources(std::vector<TextGlyph> glyphs,
                                                const std::vector<TextReplacement>& replacements) {
    // Marked glyphs can't be part of a copy: those that stand for a replacement already, and later
    // those a match has claimed.
    std::vector<bool> marked(glyphs.size(), false);
    for (const TextReplacement& r : replacements)
        if (r.included && r.glyph_index < glyphs.size()) marked[r.glyph_index] = true;

    std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>, CellHash>
        grid;
    for (std::size_t g = 0; g < glyphs.size(); ++g)
        if (!marked[g]) grid[{cell_of(glyphs[g].bbox[0]), cell_of(glyphs[g].bbox[1])}].push_back(g);

    std::vector<Match> matches;
    std::uint64_t budget = kWorkBudget;
    // The copy must be consecutive glyphs in the source's order. Corners may differ by less than a
    // fifth of the source glyph's height, so by less than 2 for a height of 10. The negated
    // comparisons also reject NaN.
    const auto copy_at = [&](std::size_t g, const TextReplacement& r) {
        const std::size_t n = r.source_glyphs.size();
        if (g + n > glyphs.size()) return false;
        for (std::size_t k = 0; k < n; ++k) {
            const SourceGlyph& s = r.source_glyphs[k];
            const TextGlyph& c = glyphs[g + k];
            const float tolerance = max_ignoring_nan(s.bbox[3] - s.bbox[1], 0.1f) * 0.2f;
            if (marked[g + k] || c.text != s.text ||
                !(std::fabs(c.bbox[0] - s.bbox[0]) < tolerance) ||
                !(std::fabs(c.bbox[1] - s.bbox[1]) < tolerance))
                return false;
        }
        return true;
    };

    bool out_of_budget = false;
    for (std::size_t ri = 0; ri < replacements.size() && !out_of_budget; ++ri) {
        const TextReplacement& r = replacements[ri];
        const std::size_t n = r.source_glyphs.size();
        if (n == 0) continue;
        const auto& s0 = r.source_glyphs.front().bbox;
        const float m = max_ignoring_nan(s0[3] - s0[1], 0.1f) * 0.2f;
        // With height 10 and left edge 15, the search spans 13 to 17, cells 1 and 2.
        const std::int64_t x_first = cell_of(s0[0] - m), x_last = cell_of(s0[0] + m);
        const std::int64_t y_first = cell_of(s0[1] - m), y_last = cell_of(s0[1] + m);
        // Counted in doubles, since the difference of two clamped cells can overflow int64.
        const double cells = (static_cast<double>(x_last) - static_cast<double>(x_first) + 1) *
                             (static_cast<double>(y_last) - static_cast<double>(y_first) + 1);
        if (cells > kMaxCellsPerRecord) continue;
        for (std::int64_t x = x_first; x <= x_last && !out_of_budget; ++x) {
            for (std::int64_t y = y_first; y <= y_last && !out_of_budget; ++y) {
                budget -= std::min<std::uint64_t>(budget, 1);
                const auto it = grid.find({x, y});
                if (it == grid.end()) continue;
                for (std::size_t g : it->second) {
                    // Stopping here keeps the unsigned subtraction below from wrapping. Matches
                    // found so far are still applied.
                    if (budget <= 2 * n) {
                        out_of_budget = true;
                        break;
                    }
                    budget -= 2 * n + 1;
                    if (!copy_at(g, r)) continue;
                    for (std::size_t k = g; k < g + n; ++k) marked[k] = true;
                    matches.push_back({g, g + n, ri});
                }
            }
        }
    }
    if (matches.empty()) return glyphs;

    // Matches were found by record and cell, but the rebuild walks forward through the glyphs.
    // Marking keeps their ranges disjoint.
    std::sort(matches.begin(), matches.end(),
              [](const Match& a, const Match& b) { return a.first < b.first; });
    std::vector<TextGlyph> rebuilt;
    rebuilt.reserve(glyphs.size());
    std::size_t next = 0;
    for (const Match& match : matches) {
        for (; next < match.first; ++next) rebuilt.push_back(std::move(glyphs[next]));
        const std::string& text = replacements[match.record].text;
        // A text without such a character leaves nothing in the copy's place.
        if (has_non_control_char(text)) {
            std::vector<TextGlyph> stretch(
                std::make_move_iterator(glyphs.begin() + static_cast<std::ptrdiff_t>(match.first)),
                std::make_move_iterator(glyphs.begin() + static_cast<std::ptrdiff_t>(match.last)));
            if (auto merged = merge_replacement_glyphs(stretch, text)) {
                rebuilt.push_back(std::move(*merged));
            } else {
                for (TextGlyph& g : stretch) rebuilt.push_back(std::move(g));
            }
        }
        next = match.last;
    }
    for (; next < glyphs.size(); ++next) rebuilt.push_back(std::move(glyphs[next]));
    return rebuilt;
}

}  // namespace ts::text

/*
 * Splits a row into bidirectional runs in visual order, shapes each run on its own and carries one
 * pen position across all of them, so the glyphs come out left to right in em. The font is checked
 * once, in the constructor, which does not report a bad header but keeps the complaint for shape()
 * to return. shape() tests the row's bounds first, then emptiness, the header and the contextual
 * tables, and only then shapes.
 */
#include "fonts/shaping.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "fonts/bidi_runs.hpp"
#include "fonts/hb_shaper.hpp"

namespace ts::fonts {

namespace {

constexpr std::uint32_t kMinContextualGsubLength = 10;
constexpr std::size_t kMaxRowGlyphs = 65534;

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Arabic and the scripts after it up to Tibetan, and Khmer: their fonts only
// shape correctly with contextual substitutions.
constexpr CodeRange kContextualRanges[] = {
    {0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x0FFF}, {0x1780, 0x17FF}};
// Wider than kContextualRanges: Hebrew, combining marks and the joiner and direction controls ask
// for shaping but do not require a GSUB table.
constexpr CodeRange kShapingRanges[] = {{0x0300, 0x036F}, {0x0590, 0x0FFF}, {0x1780, 0x17FF},
                                        {0x200C, 0x200F}, {0x202A, 0x202E}, {0x2066, 0x2069}};

template <std::size_t N>
bool any_in(std::string_view text, const CodeRange (&ranges)[N]) {
    // The loop has no step of its own; it relies on next_code_point to move pos forward.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        for (const CodeRange& range : ranges) {
            if (c >= range.first && c <= range.last) return true;
        }
    }
    return false;
}

std::unexpected<std::string> refuse_shaping(std::string_view message) {
    return std::unexpected(std::string(message));
}

}  // namespace

bool needs_shaping(std::string_view text) { return any_in(text, kShapingRanges); }

std::expected<ShapedRow, std::string> shape_text_row(FontProgram program, std::string_view row) {
    return RowShaper(program).shape(row);
}

RowShaper::RowShaper(FontProgram program) : header_problem_(sfnt_header_problem(program)) {
    // shaper_ stays null here, so shape() must look at header_problem_ before it uses the shaper.
    if (header_problem_) return;
    const SfntTables tables(program);
    // The length compared is the one the directory states; an absent table counts as 0.
    has_contextual_tables_ =
        tables.length(sfnt_tag("GSUB")).value_or(0) >= kMinContextualGsubLength;
    // Without a readable head table the value is 0, raised to 1 because shape() divides by it.
    units_per_em_ = std::max<double>(tables.units_per_em(), 1);
    shaper_ = std::make_unique<HbShaper>(program);
}

// These are defined here because the header only forward-declares HbShaper, and unique_ptr needs
// the complete type to delete it.
RowShaper::~RowShaper() = default;
RowShaper::RowShaper(RowShaper&&) noexcept = default;
RowShaper& RowShaper::operator=(RowShaper&&) noexcept = default;

std::expected<ShapedRow, std::string> RowShaper::shape(std::string_view row) {
    if (row.size() > kMaxShapedRowBytes || row.find_first_of("\r\n") != std::string_view::npos) {
        return refuse_shaping("shape one bounded text row at a time");
    }
    // An empty row succeeds even when the font's header is bad, because this comes before the
    // header test.
    if (row.empty()) return ShapedRow{};
    if (header_problem_) return std::unexpected(*header_problem_);
    if (any_in(row, kContextualRanges) && !has_contextual_tables_) {
        return refuse_shaping(
            "the source subset has no contextual substitution tables; select its full font");
    }
    const double units = units_per_em_;
    HbShaper& shaper = *shaper_;

    ShapedRow shaped;
    // Rows rarely have more glyphs than bytes; one allocation up front.
    shaped.glyphs.reserve(std::min(row.size(), kMaxRowGlyphs));
    std::size_t glyph_count = 0;
    double pen = 0;
    for (const BidiRun& run : visual_runs(row, paragraph_level(row))) {
        const std::string_view text = row.substr(run.begin, run.end - run.begin);
        ShapeOptions options;
        // In the bidirectional algorithm odd levels run right to left.
        options.right_to_left = (run.level & 1) != 0;
        const auto glyphs = shaper.shape(text, options);
        std::vector<std::uint32_t> clusters;
        clusters.reserve(glyphs.size());
        for (const HbGlyph& g : glyphs) clusters.push_back(g.cluster);
        // The sorted, distinct cluster starts let each cluster find its end at the next start,
        // even when the glyphs come in descending cluster order. For "x", U+0301, "y" with starts
        // 0 and 3, the first cluster is bytes 0 to 2 and the second is byte 3.
        std::ranges::sort(clusters);
        clusters.erase(std::unique(clusters.begin(), clusters.end()), clusters.end());
        std::vector<bool> cluster_seen(clusters.size());
        std::size_t last_index = 0;

        for (const HbGlyph& g : glyphs) {
            if (g.glyph == 0) {
                return refuse_shaping(
                    "the full font lacks a required contextual glyph; choose the complete source "
                    "face");
            }
            // Past the budget the row fails; the remaining runs are still
            // shaped for a missing glyph, which is reported first.
            if (++glyph_count > kMaxRowGlyphs) continue;
            // Clusters run monotonically through a run, so the last glyph's
            // cluster or a neighbour of it is nearly always this one's.
            std::size_t index = last_index;
            if (clusters[index] != g.cluster) {
                if (index + 1 < clusters.size() && clusters[index + 1] == g.cluster) {
                    ++index;
                } else if (index > 0 && clusters[index - 1] == g.cluster) {
                    --index;
                } else {
                    // The search cannot miss, since the list was built from these same glyphs.
                    index = static_cast<std::size_t>(std::ranges::lower_bound(clusters, g.cluster) -
                                                     clusters.begin());
                }
            }
            last_index = index;
            std::string cluster_text;
            // Only the first glyph met takes the text, so joining the glyphs' texts does not
            // repeat a cluster.
            if (!cluster_seen[index]) {
                cluster_seen[index] = true;
                const std::size_t end =
                    index + 1 < clusters.size() ? clusters[index + 1] : text.size();
                cluster_text = std::string(text.substr(g.cluster, end - g.cluster));
            }
            // The offsets move this glyph alone; only the advance moves the pen. With 1000 units
            // per em, an advance of 600 adds 0.6.
            shaped.glyphs.push_back(
                {std::move(cluster_text), pen + g.x_offset / units, g.y_offset / units, g.glyph});
            pen += g.x_advance / units;
        }
    }
    // glyph_count also includes the glyphs that were counted but not stored, which is how an
    // overfull row is recognised here.
    if (!std::isfinite(pen) || glyph_count > kMaxRowGlyphs) {
        return refuse_shaping("shaped row exceeds its geometry budget");
    }
    shaped.advance = pen;
    return shaped;
}

}  // namespace ts::fonts

/*
 * Turns an ordered list of glyph records into two CMaps, a CID-to-glyph byte table and two sets of
 * widths. A single pass fills them all, so they agree on the code of each record. The list is
 * checked against its budgets first, then each glyph and width as it is reached. An error drops
 * the partly filled tables, so the caller gets either complete tables or a message.
 */
#include "fonts/type0_tables.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"

namespace ts::fonts {

namespace {

// CMap files allow at most 100 entries between a begin operator and its end.
constexpr std::size_t kBlockSize = 100;
// The largest number that the two bytes of a cid_to_gid entry can hold.
constexpr std::uint32_t kMaxGlyphId = 65535;
constexpr double kMaxWidth = 16000;

std::string cmap_header(std::string_view name, int type) {
    return fmt::format(
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CMapName /{} def\n"
        "/CMapType {} def\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n",
        name, type);
}

constexpr std::string_view kCMapTrailer =
    "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

// Writes UTF-16BE as hex digits. U+1F600 leaves v = 0xF600, so the high half is D800 + 3D = D83D
// and the low half DC00 + 200 = DE00. Empty text adds nothing and leaves "<>" in the CMap.
void append_utf16_hex(std::string& out, std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        if (c > 0xFFFF) {
            const char32_t v = c - 0x10000;
            fmt::format_to(std::back_inserter(out), "{:04X}{:04X}", 0xD800 + (v >> 10),
                           0xDC00 + (v & 0x3FF));
        } else {
            fmt::format_to(std::back_inserter(out), "{:04X}", static_cast<std::uint32_t>(c));
        }
    }
}

}  // namespace

std::expected<void, std::string> check_shaped_glyph_budget(std::span<const ShapedGlyph> glyphs) {
    const bool within =
        glyphs.size() <= kMaxShapedGlyphs && std::ranges::all_of(glyphs, [](const ShapedGlyph& g) {
            return g.text.size() <= kMaxShapedGlyphText;
        });
    if (!within) return std::unexpected("shaped font mapping exceeds its budget");
    return {};
}

std::expected<Type0Tables, std::string> build_type0_tables(
    std::span<const ShapedGlyph> glyphs, std::uint32_t glyph_count,
    const std::function<double(std::uint32_t)>& width_of) {
    if (auto budget = check_shaped_glyph_budget(glyphs); !budget) {
        return std::unexpected(budget.error());
    }

    Type0Tables tables;
    tables.glyph_cmap = cmap_header("TSGlyphs", 1);
    tables.unicode_cmap = cmap_header("TSUnicode", 2);
    // CID 0 has no record and maps to glyph 0. It fills the first two bytes, so the entry for code
    // n starts at byte 2n.
    tables.cid_to_gid = {0, 0};
    tables.widths.reserve(glyphs.size());
    tables.cid_to_gid.reserve(2 + glyphs.size() * 2);
    // These append to the strings inside tables, so the direct appends to the same strings below
    // stay in sequence.
    auto glyph_out = std::back_inserter(tables.glyph_cmap);
    auto unicode_out = std::back_inserter(tables.unicode_cmap);

    // The operator states its count before the entries, so the end is worked out first: 250
    // records give blocks of 100, 100 and 50.
    for (std::size_t block = 0; block < glyphs.size(); block += kBlockSize) {
        const std::size_t end = std::min(glyphs.size(), block + kBlockSize);
        fmt::format_to(glyph_out, "{} begincidchar\n", end - block);
        fmt::format_to(unicode_out, "{} beginbfchar\n", end - block);
        for (std::size_t i = block; i < end; ++i) {
            const std::uint32_t glyph = glyphs[i].glyph;
            // Comes before the comparison with glyph_count, so a number over 16 bits always gets
            // this message.
            if (glyph > kMaxGlyphId) return std::unexpected("font glyph limit");
            if (glyph == 0 || glyph >= glyph_count) {
                return std::unexpected("font contains an unavailable shaped glyph");
            }
            const double width = width_of(glyph);
            // NaN compares false with both bounds, so only isfinite stops it.
            if (!std::isfinite(width) || width < 0 || width > kMaxWidth) {
                return std::unexpected("font contains an invalid advance");
            }
            tables.cid_to_gid.push_back(static_cast<std::uint8_t>(glyph >> 8));
            tables.cid_to_gid.push_back(static_cast<std::uint8_t>(glyph));
            tables.widths.push_back(width);
            // Records that share a glyph fall into one entry here, while widths keeps one for each
            // record.
            tables.glyph_widths[glyph] = width;
            const std::size_t code = i + 1;
            fmt::format_to(glyph_out, "<{:04X}> {}\n", code, glyph);
            fmt::format_to(unicode_out, "<{:04X}> <", code);
            append_utf16_hex(tables.unicode_cmap, glyphs[i].text);
            tables.unicode_cmap += ">\n";
        }
        tables.glyph_cmap += "endcidchar\n";
        tables.unicode_cmap += "endbfchar\n";
    }
    tables.glyph_cmap += kCMapTrailer;
    tables.unicode_cmap += kCMapTrailer;
    return tables;
}

}  // namespace ts::fonts

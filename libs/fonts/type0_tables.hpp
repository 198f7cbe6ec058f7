#pragma once
// The per-glyph parts of an embedded Type0 font: the glyph CMap ("TSGlyphs"),
// the Unicode CMap ("TSUnicode"), the CIDToGIDMap bytes and the widths. The
// glyph record at position i is shown by the two-byte code i + 1.
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace ts::fonts {

struct ShapedGlyph {
    std::string text;         // the characters the glyph stands for; may be empty
    std::uint32_t glyph = 0;  // 1 or more, below the glyph count, at most 65535

    friend bool operator==(const ShapedGlyph&, const ShapedGlyph&) = default;
};

// Budgets of one embedded font: codes 1 to FFFE, and the text of each glyph.
inline constexpr std::size_t kMaxShapedGlyphs = 65534;
inline constexpr std::size_t kMaxShapedGlyphText = 4096;

struct Type0Tables {
    std::string glyph_cmap;
    std::string unicode_cmap;
    std::vector<std::uint8_t> cid_to_gid;          // CID 0 first, then one entry per record
    std::vector<double> widths;                    // per record, in record order
    std::map<std::uint32_t, double> glyph_widths;  // per distinct glyph, ascending
};

// "shaped font mapping exceeds its budget" for more than 65,534 records or a
// text over 4096 bytes.
std::expected<void, std::string> check_shaped_glyph_budget(std::span<const ShapedGlyph> glyphs);

// Refuses records over the budgets, glyphs that are 0, above 65535 or not
// below `glyph_count`, and widths that are not finite numbers from 0 to
// 16000. `width_of` gives a glyph's width in thousandths of an em.
std::expected<Type0Tables, std::string> build_type0_tables(
    std::span<const ShapedGlyph> glyphs, std::uint32_t glyph_count,
    const std::function<double(std::uint32_t)>& width_of);

}  // namespace ts::fonts

#pragma once
// Making a document's embedded font program usable for edited text. Embedded
// subsets usually reach their glyphs only through the PDF font's own codes;
// this gives them a Unicode character map built from the font's ToUnicode
// and encoding, so the program can be tested for coverage, validated,
// embedded, shaped and measured like any font file.
#include <cstdint>
#include <optional>
#include <vector>

#include "cos/document.hpp"

namespace ts::fonts {

// The descriptor's FontFile2, else FontFile3 program: unchanged when its own
// Unicode map reaches glyphs, else (simple fonts only) with a new format 12
// `cmap` table mapping the characters of the one-byte codes to their glyphs.
// Nothing on any obstacle; the document is never changed.
std::optional<std::vector<std::uint8_t>> load_embedded_font_for_editing(
    const cos::Document& document, const cos::Dictionary& font_dict);

// Appends a format 12 `cmap` table holding `map` (character to glyph, one
// group per character) to an sfnt program, points the directory's cmap
// record at it and fixes head's checkSumAdjustment. Nothing when the table
// directory is damaged, has no cmap record, or the map is empty or larger
// than 65,536 entries.
std::optional<std::vector<std::uint8_t>> replace_cmap_table(
    std::vector<std::uint8_t> program, const std::vector<std::pair<char32_t, std::uint32_t>>& map);

}  // namespace ts::fonts

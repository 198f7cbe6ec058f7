#pragma once
// Shaping of one row of text with a caller's font program: bidirectional
// runs in visual order, each shaped into positioned glyphs tied to the
// characters they stand for.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

struct PositionedGlyph {
    // The characters of the glyph's cluster on the first glyph of the cluster
    // within its run; empty on the cluster's other glyphs.
    std::string text;
    double x = 0;  // em from the row's start: pen position plus offset
    double y = 0;  // vertical offset, em
    std::uint32_t glyph = 0;
    bool operator==(const PositionedGlyph&) const = default;
};

struct ShapedRow {
    std::vector<PositionedGlyph> glyphs;  // visual order, left to right
    double advance = 0;                   // em
};

// Longest row shaped at once, in bytes.
inline constexpr std::size_t kMaxShapedRowBytes = 262144;

// Shapes a row (no CR or LF) as one line of one paragraph.
std::expected<ShapedRow, std::string> shape_text_row(FontProgram program, std::string_view row);

// True when the text holds combining diacritics, a script from Hebrew to
// Tibetan or Khmer, or a zero-width joiner or bidirectional control.
bool needs_shaping(std::string_view text);

}  // namespace ts::fonts

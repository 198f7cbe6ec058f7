#pragma once
// Measuring and greedy wrapping of the lines of a block rewritten in one
// font: the source font, a standard font or the fallback glyph fonts.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fonts/pdf_font.hpp"

namespace ts::edit {

// (character, advance per unit of font size) of each fallback glyph.
using GlyphAdvances = std::vector<std::pair<char32_t, double>>;

struct LineMeasure {
    const fonts::PdfFont* source_font = nullptr;
    bool use_source_font = false;
    double size = 0;              // text-space units
    double space_advance = 0.33;  // em, of the source font
    double char_spacing = 0;
    double word_spacing = 0;
    double horizontal_scale = 1;  // factor
    std::optional<GlyphAdvances> fallback_glyphs;
    std::uint8_t standard_font_index = 0;  // Helvetica 0 to Courier-BoldOblique 11
    double text_scale = 1;                 // page units per text-space unit
};

enum class LineAlignment : std::uint8_t { Left = 0, Centre = 1, Right = 2, Justify = 3, None = 4 };

struct LinePlacement {
    double wrap_width = 0;  // page units
    const LineMeasure* measure = nullptr;
    double text_scale = 1;
    LineAlignment alignment = LineAlignment::Left;
    bool single_rtl_paragraph = false;  // one upright paragraph, right to left, no width given
    double reference_width = 0;         // page units, for that case
    bool rtl = false;
};

// Page units.
double measure_line_width(const LineMeasure& measure, std::string_view text);

// Greedy: words joined by one space, broken where the line-break rule
// allows; a piece wider than the maximum stands alone. Line i is at most
// max_widths[i] wide, the lines past the list as wide as its last entry
// (the list is not empty). Each line's width is carried as it grows, so a
// long line costs time linear in its length.
std::vector<std::string> wrap_lines(std::string_view text, std::span<const double> max_widths,
                                    const LineMeasure& measure);

// In horizontal text-space units (page units ÷ t).
double line_start_offset(const LinePlacement& placement, std::string_view line);

// True when every code of the bytes is the one-byte 32 (no codes counts).
bool encodes_as_plain_spaces(const fonts::PdfFont& font, std::string_view bytes);

}  // namespace ts::edit

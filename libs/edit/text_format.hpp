#pragma once
// A formatting change of edited page text: every member is an override and
// an absent one keeps what the page text has. The toolbar builds it, the
// view compares it, the engine carries it and the text writers apply it.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/added_content.hpp"
#include "edit/byte_range.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

struct StandardFontChoice {
    bool bold = false;
    StandardFamily family = StandardFamily::Helvetica;
    bool italic = false;
    friend bool operator==(const StandardFontChoice&, const StandardFontChoice&) = default;
};

enum class TextAlignment : std::uint8_t { Left = 0, Centre = 1, Right = 2, Justify = 3 };

using Colour = std::array<double, 3>;

struct TextStyleRange {
    ByteRange range;  // of the replacement text
    std::optional<StandardFontChoice> standard_font;
    std::optional<std::string> font_family;
    std::optional<double> font_size;
    std::optional<Colour> color;
    std::optional<bool> underline;
    std::optional<double> char_spacing;
    std::optional<double> horizontal_scale;  // percent
};

struct TextFormat {
    std::vector<TextStyleRange> style_ranges;
    std::optional<std::string> font_family;
    std::optional<StandardFontChoice> standard_font;
    std::optional<bool> bold;
    std::optional<double> font_size;
    std::optional<Colour> color;
    std::optional<TextAlignment> alignment;
    std::optional<bool> underline;
    std::optional<double> line_spacing;             // multiple of the font size
    std::optional<double> char_spacing;             // page units
    std::optional<double> horizontal_scale;         // percent
    std::optional<std::array<double, 2>> position;  // offset (dx, dy) of the paragraph
    std::optional<double> width;
    std::optional<Colour> cover_color;
};

inline constexpr std::size_t kMaxTextStyleRanges = 1024;

TextFormat clone_text_format(const TextFormat& format);

// Member by member in declaration order, numbers as floats: a NaN member
// makes a value unequal to itself.
bool text_format_eq(const TextFormat& a, const TextFormat& b);

// The checks made before a format is applied to `text`, the replacement text.
EditResult<void> check_text_format(const TextFormat& format, std::string_view text);

}  // namespace ts::edit

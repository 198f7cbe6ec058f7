#pragma once
// One line of text-box text as runs in visual order: plain text for the box's
// standard font, or glyph clusters shaped with a built-in script face; and
// the widths the line layout measures with.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "edit/added_content.hpp"
#include "edit/edit_error.hpp"
#include "fonts/script_fonts.hpp"
#include "fonts/standard_fonts.hpp"

namespace ts::edit {

bool is_thai_char(char32_t c);    // U+0E00..U+0E7F
bool is_hebrew_char(char32_t c);  // U+0591..U+05F4, U+FB1D..U+FB4F
bool is_arabic_char(char32_t c);  // the five Arabic blocks
inline bool is_right_to_left_char(char32_t c) { return is_hebrew_char(c) || is_arabic_char(c); }
bool has_right_to_left_char(std::string_view text);
bool has_thai_char(std::string_view text);

// Text drawn with the box's standard font, already in visual order.
struct PlainRun {
    std::string text;
    friend bool operator==(const PlainRun&, const PlainRun&) = default;
};
// Clusters of one fallback face, in visual order.
struct ShapedRun {
    std::vector<fonts::ShapedCluster> clusters;
};
using TextBoxRun = std::variant<PlainRun, ShapedRun>;

struct TextBoxShaping {
    std::vector<TextBoxRun> runs;  // left to right
    double width = 0;              // points
};

// The standard font of the box's family and style.
fonts::StandardFont text_box_font(const AddedText& box);
// "TSF" and the standard font name without its hyphens ("TSFTimesBoldItalic").
std::string text_box_font_resource(const AddedText& box);
// Sum of the standard font's widths of the WinAnsi bytes, in 1/1000 em; an
// integer, so that widths of pieces add up exactly.
long standard_width_units(const AddedText& box, std::string_view text);
double standard_text_width(const AddedText& box, std::string_view text);

// The line under an explicit paragraph direction; bidirectional controls
// are dropped. Fails with the first piece its face can't shape.
EditResult<TextBoxShaping> shape_text_box_text(const AddedText& box, std::string_view text,
                                               bool right_to_left);
// The shaped width, or the standard width when shaping fails.
double text_box_text_width(const AddedText& box, std::string_view text, bool right_to_left);

EditError thai_font_error(fonts::ScriptFontError kind, std::string_view piece);
// The refusal of a shaping or outline failure of the Arabic or Hebrew face.
EditError script_font_error(fonts::ScriptFont script, fonts::ScriptFontError kind,
                            std::string_view piece);

}  // namespace ts::edit

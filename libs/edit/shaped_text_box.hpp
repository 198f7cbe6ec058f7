#pragma once
// The drawing of a text box whose lines hold clusters shaped with a built-in
// script face: Type3 fonts made of the glyphs' outlines, and one marked span
// per line carrying the line's text for search and copy.
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/added_content.hpp"
#include "edit/edit_error.hpp"
#include "edit/text_box_shaping.hpp"

namespace ts::edit {

struct ShapedLine {
    std::string text;
    std::vector<TextBoxRun> runs;  // visual order
    bool right_to_left = false;
    double width = 0;  // points
};

// Adds the fonts to the document and to `font_additions` (which holds the
// box's standard font) and appends the text to `content`. Fails before
// anything is added when an outline can't be had.
EditResult<void> write_shaped_text_box(cos::Document& document, const AddedText& box,
                                       std::span<const ShapedLine> lines,
                                       const cos::Dictionary& page_fonts,
                                       cos::Dictionary& font_additions, std::string& content);

// The ToUnicode CMap of one-byte codes from "<XX> <hex>\n" entries, in
// blocks of at most 100.
std::string shaped_to_unicode_cmap(std::span<const std::string> entries);

// "<FEFF...>" content of a text as UTF-16 code units in upper-case hex.
std::string utf16_hex(std::string_view text);

}  // namespace ts::edit

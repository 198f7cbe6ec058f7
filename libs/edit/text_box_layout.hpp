#pragma once
// How the text of an added text box falls into lines, the room the box takes
// and whether the program's fonts can draw every character of it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "edit/added_content.hpp"

namespace ts::edit {

struct TextBoxLine {
    std::string text;  // without the line feed or the space broken at
    bool right_to_left = false;
    friend bool operator==(const TextBoxLine&, const TextBoxLine&) = default;
};

// Paragraphs at line feeds, words at single spaces, wrapped at the larger of
// the font size and x1 - x0. Never fails.
std::vector<TextBoxLine> layout_text_box_lines(const AddedText& box);
std::vector<std::string> text_box_line_texts(const AddedText& box);

// (left, bottom, right, top): the box's edges, down by 1.2 sizes per line.
std::array<double, 4> text_box_bounds(const AddedText& box);
// The width the widest paragraph needs unwrapped.
double widest_paragraph_width(const AddedText& box);
AddedContent added_content_with_rect(const AddedContent& content,
                                     const std::array<double, 4>& rect);

// The first character neither the standard fonts nor a built-in script face
// can draw, for a text without Arabic letters.
std::optional<char32_t> first_undrawable_text_char(const AddedText& box);

}  // namespace ts::edit

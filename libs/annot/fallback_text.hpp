#pragma once
// Text-box text that the standard fonts cannot show, drawn in the built-in
// fallback face (Inter) as filled glyph outlines: the comment keeps its
// letters on the page, flattened or not, with no font to embed.
#include <optional>
#include <string_view>

#include "annot/appearance_writer.hpp"

namespace ts::annot {

// The first character of the text that WinAnsiEncoding cannot hold and the
// fallback face has no glyph for; white space and line breaks pass.
std::optional<char32_t> first_char_without_face(std::string_view text);

// The line's advance at `size`, in the fallback face; characters it lacks
// take no room.
double fallback_text_width(std::string_view line, double size);

// Fills the line's glyphs with its baseline starting at (x, y), squeezed
// horizontally to at most `max_width`.
void draw_fallback_line(Content& content, std::string_view line, double x, double y, double size,
                        double max_width);

}  // namespace ts::annot

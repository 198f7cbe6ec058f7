#pragma once
// Text-box text that the standard fonts cannot show, written in the built-in
// fallback faces embedded into the document: the comment keeps its letters
// as text a reader can extract, flattened or not.
#include <optional>
#include <string_view>

#include "annot/appearance_kinds.hpp"

namespace ts::annot {

// The first character of the text that WinAnsiEncoding cannot hold and no
// fallback face maps; white space and line breaks pass.
std::optional<char32_t> first_char_without_face(std::string_view text);

// Writes the lines of a text box, Helvetica for what it encodes and the
// fallback faces for the rest, embedding the faces into `document` and
// entering their fonts, and Helvetica's as /Helv, into the resources. The
// lines start at `top` (the first baseline), `left` and `width` the room
// they are wrapped and aligned in (/Q: 0 left, 1 centred, 2 right); lines
// below `bottom` are left out.
void write_text_in_fallback_faces(cos::Document& document, Drawing& d, std::string_view text,
                                  double size, double left, double width, double top,
                                  double bottom, std::int64_t align);

}  // namespace ts::annot

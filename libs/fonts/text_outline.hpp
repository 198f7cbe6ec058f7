#pragma once
// A typed name drawn as polygons in the built-in signature font, with
// characters it lacks taken slanted from the built-in fallback font.
#include <string_view>
#include <vector>

#include "fonts/glyph_outline.hpp"

namespace ts::fonts {

struct TextOutline {
    std::vector<Contour> contours;
    double width = 0;    // sum of the advances, em
    double ascent = 0;   // of the signature font, em
    double descent = 0;  // of the signature font, em (negative below the baseline)
};

// Empty when the text has more than 256 characters or its outlines exceed
// 262,144 points. Characters neither font has take no room.
TextOutline text_outline_paths(std::string_view text);

}  // namespace ts::fonts

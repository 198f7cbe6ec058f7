#pragma once
// Widths of a simple font without a Widths array, taken from its embedded
// TrueType or OpenType program.
#include <optional>
#include <vector>

#include "cos/document.hpp"
#include "fonts/font_dict_values.hpp"
#include "fonts/tounicode.hpp"

namespace ts::fonts {

// The glyph-space widths of the codes 0 to 255 from the descriptor's
// FontFile2, else FontFile3, whichever is a stream that decodes within
// 16 MiB into an sfnt program with a non-zero unitsPerEm; nothing when
// neither serves. `encoding` gives each code's text; a code that reaches no
// glyph measures 0 in a subset font and as glyph 0 otherwise.
std::optional<std::vector<double>> embedded_program_widths(const cos::Document& document,
                                                           const DictionaryRef& descriptor,
                                                           const ToUnicodeMap& encoding,
                                                           bool subset);

}  // namespace ts::fonts

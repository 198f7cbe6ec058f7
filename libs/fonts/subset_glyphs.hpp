#pragma once
// Which one-byte codes of a simple subset font really draw something: a
// subset keeps only the glyphs its document used, while its /Widths and
// encoding often still list the codes of glyphs it dropped.
#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"

namespace ts::fonts {

// The codes (0 to 255) whose glyph in the embedded program (FontFile2,
// FontFile3 or FontFile) has an outline, found through the program's own
// character maps by code and by the code's character. Empty when the font
// is not a simple subset or its program cannot be read.
CidBitSet simple_subset_drawn_codes(const cos::Document& document, const cos::Dictionary& dict,
                                    const PdfFont& font);

}  // namespace ts::fonts

#pragma once
// Reading a font dictionary of a page's resources into a finished PdfFont:
// name, subset tag and style words, the text of each code (encoding and
// ToUnicode), the glyphs a composite subset font really has, widths from an
// embedded program, the reverse map and the legacy Indic flag.
#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"

namespace ts::fonts {

// Never fails: every part that cannot be read keeps the value read_font_dict
// or the earlier steps gave it. Callers without a font dictionary use
// fallback_helvetica_font.
PdfFont load_pdf_font(const cos::Document& document, const cos::Dictionary& dict);

// load_pdf_font for a font that new text is written in: a simple subset
// font then encodes only the characters whose glyphs its program draws.
// Costlier (the program's glyphs are looked at), so reading keeps to
// load_pdf_font.
PdfFont load_pdf_font_for_writing(const cos::Document& document, const cos::Dictionary& dict);

// The base name load_pdf_font gives the font, without reading the rest of
// it (its ToUnicode map can be large).
std::string pdf_font_base_name(const cos::Document& document, const cos::Dictionary& dict);

// True when the name has a six-letter subset tag: "ABCDEF+".
bool has_subset_tag(std::string_view name);

}  // namespace ts::fonts

#pragma once
// The first stage of reading a font dictionary: subtype, the embedded
// encoding CMap of a composite font, widths, default width, font matrix, and
// the descriptor's style and vertical metrics. load_pdf_font builds on it.
#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"

namespace ts::fonts {

// Never fails: whatever cannot be read keeps the value of
// fallback_helvetica_font (with no standard font).
PdfFont read_font_dict(const cos::Document& document, const cos::Dictionary& dict);

}  // namespace ts::fonts

#pragma once
// Page content run on MuPDF's run processor from our own reading of it
// (content_ops.hpp): the processor is handed the operators and operands that
// MuPDF's interpreter would hand it, without that interpreter's lexer.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace ts::text::mupdf {

// Runs the page content `contents`, with `resources`, on `proc`, and ends it
// as MuPDF's interpreter ends a content stream. False when the content is
// beyond our reader or reading or running it failed: `proc` may then have run
// part of it, and is dropped with the device it drew to.
bool replay_page_content(fz_context* ctx, pdf_processor* proc, pdf_document* doc,
                         pdf_obj* resources, pdf_obj* contents);

}  // namespace ts::text::mupdf

#pragma once
// Page content run on MuPDF's run processor from our own reading of it
// (content_ops.hpp): the processor is handed the operators and operands that
// MuPDF's interpreter would hand it, without that interpreter's lexer.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace ts::render::mupdf {

enum class ReplayOutcome {
    ran,
    // Nothing was run: the content is beyond our reader, or a font or colour
    // space it names cannot be found or loaded.
    declined,
    // Running it failed part-way: `proc` has run part of the content, and is
    // to be dropped with what it drew to.
    failed,
};

// Runs the page content `contents`, with `resources`, on `proc`, and ends it
// as MuPDF's interpreter ends a content stream; an abort in `cookie` stops it
// between operators. An abort thrown by the device is thrown on.
ReplayOutcome replay_page_content(fz_context* ctx, pdf_processor* proc, pdf_document* doc,
                                  pdf_obj* resources, pdf_obj* contents, fz_cookie* cookie);

}  // namespace ts::render::mupdf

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

// Runs the page's content into `dev` as pdf_run_page_contents_with_usage
// does, through our reader unless `mupdf_reads` or the reader declines it;
// a page with a transparency group goes to MuPDF whole. False when our
// reader's run failed part-way: `dev` then holds part of the page, to be
// cleared and drawn again with MuPDF's interpreter reading it.
bool run_page_contents(fz_context* ctx, pdf_page* page, fz_device* dev, fz_matrix ctm,
                       const char* usage, fz_cookie* cookie, bool mupdf_reads);

}  // namespace ts::render::mupdf

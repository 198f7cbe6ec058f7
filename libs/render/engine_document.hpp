#pragma once
// The engine's own MuPDF context and document, for a library above this one
// that runs a device of its own over a page (text capture) instead of
// drawing it.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "render/mupdf_engine.hpp"

namespace ts::render::mupdf {

struct PageRun {
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    fz_matrix page_ctm = fz_identity;  // default user space to page space, as draw_page uses
};

// Applies the settings' layers to the document and hands out its context and
// page transform. Valid while the caller has the document to itself. False
// when MuPDF failed, with its message in `error`.
bool open_page_run(Engine* engine, const DrawSettings* settings, PageRun* run, ErrorText* error);

// Loads the page at `index` as drawing does: when MuPDF cannot read the
// page's annotations (a widget whose /Parent chain loops), the page is
// loaded without them; they stay on the page object, to be run one by one.
// Throws as MuPDF does.
fz_page* load_page(fz_context* ctx, pdf_document* doc, int index);

}  // namespace ts::render::mupdf

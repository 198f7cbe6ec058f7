#pragma once
// Annotations drawn from their own normal appearance streams. MuPDF's
// annotation layer is not used: it draws no Link appearances and invents
// appearances where a file has none.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace ts::render::mupdf {

// Draws, in /Annots order, each annotation's /AP /N (or its /AS entry) with
// `ctm` mapping default user space to the picture. Hidden and NoView
// annotations, and those in a hidden layer, are skipped; with `hide_comments`
// only Widget and Link annotations are drawn. `prepare`, when given, sees
// each run processor before it runs an appearance (text capture hooks its
// marked-content operators there).
using ProcessorHook = void (*)(fz_context* ctx, pdf_processor* proc);
void draw_annotations(fz_context* ctx, pdf_document* doc, pdf_obj* page, fz_device* dev,
                      fz_matrix ctm, bool hide_comments, fz_cookie* cookie,
                      ProcessorHook prepare = nullptr);

}  // namespace ts::render::mupdf

#pragma once
// Annotations drawn from their own normal appearance streams. MuPDF's
// annotation layer is not used: it draws no Link appearances and invents
// appearances where a file has none.
#include <cstdint>
#include <span>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace ts::render::mupdf {

// Annotations are drawn from each one's /AP /N (or its /AS entry), mapped
// onto its /Rect with `ctm` mapping default user space to the picture.
// Hidden and NoView annotations, and those in a hidden layer, are skipped;
// with `hide_comments` only Widget and Link annotations are drawn. `prepare`,
// when given, sees each run processor before it runs an appearance (text
// capture hooks its marked-content operators there). Appearances run with
// the page's default colour spaces, as the page's content does.
using ProcessorHook = void (*)(fz_context* ctx, pdf_processor* proc);

// A page's /Annots with the page's default colour spaces; owns the latter.
struct PageAnnotations {
    pdf_obj* annots = nullptr;
    int count = 0;
    fz_default_colorspaces* colorspaces = nullptr;
};
PageAnnotations load_page_annotations(fz_context* ctx, pdf_document* doc, pdf_page* page);
void drop_page_annotations(fz_context* ctx, PageAnnotations& annotations);

// Draws annotation `index` onto `dev`; false when its appearance failed (it
// is then left out alone). An abandonment is thrown on.
bool draw_annotation(fz_context* ctx, pdf_document* doc, pdf_page* page,
                     const PageAnnotations& annotations, int index, fz_device* dev, fz_matrix ctm,
                     bool hide_comments, fz_cookie* cookie, ProcessorHook prepare = nullptr);

// Draws every annotation in /Annots order onto one device. An annotation
// whose appearance fails is left out alone and `skipped` (when given) is
// called for it; the later ones are still drawn. An abandonment stops the
// whole drawing.
struct SkippedAnnotation {
    void (*report)(void* user) = nullptr;
    void* user = nullptr;
};
// Whether the /Annots position is among the ascending `silent` positions,
// which draw nothing; asked in ascending order, it drops those passed.
inline bool is_silent(std::span<const std::uint32_t>& silent, int index) {
    const auto at = static_cast<std::uint32_t>(index);
    while (!silent.empty() && silent.front() < at) silent = silent.subspan(1);
    return !silent.empty() && silent.front() == at;
}

// `silent`: positions not read (is_silent).
void draw_annotations(fz_context* ctx, pdf_document* doc, pdf_page* page, fz_device* dev,
                      fz_matrix ctm, bool hide_comments, fz_cookie* cookie,
                      ProcessorHook prepare = nullptr, SkippedAnnotation skipped = {},
                      std::span<const std::uint32_t> silent = {});

}  // namespace ts::render::mupdf

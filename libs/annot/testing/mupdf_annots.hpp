#pragma once
// The annotations MuPDF loads from the first page of a PDF held in memory:
// subtype and rectangle, to check what other readers make of a saved file.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ts::annot::testing {

struct LoadedAnnot {
    std::string subtype;
    std::array<float, 4> rect{};
};

// None when MuPDF cannot open the file or its first page.
inline std::optional<std::vector<LoadedAnnot>> mupdf_annots(const std::vector<std::uint8_t>& pdf) {
    std::optional<std::vector<LoadedAnnot>> out;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_buffer* buffer = nullptr;
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    pdf_page* page = nullptr;
    fz_var(buffer);
    fz_var(stream);
    fz_var(doc);
    fz_var(page);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, pdf.data(), pdf.size());
        stream = fz_open_buffer(ctx, buffer);
        doc = pdf_open_document_with_stream(ctx, stream);
        page = pdf_load_page(ctx, doc, 0);
        std::vector<LoadedAnnot> annots;
        for (pdf_annot* a = pdf_first_annot(ctx, page); a; a = pdf_next_annot(ctx, a)) {
            // Its own /Rect: MuPDF refuses pdf_annot_rect for text markup.
            const fz_rect r = pdf_dict_get_rect(ctx, pdf_annot_obj(ctx, a), PDF_NAME(Rect));
            annots.push_back({pdf_string_from_annot_type(ctx, pdf_annot_type(ctx, a)),
                              {r.x0, r.y0, r.x1, r.y1}});
        }
        out = std::move(annots);
    }
    fz_always(ctx) {
        fz_drop_page(ctx, page ? &page->super : nullptr);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) { out.reset(); }
    fz_drop_context(ctx);
    return out;
}

}  // namespace ts::annot::testing

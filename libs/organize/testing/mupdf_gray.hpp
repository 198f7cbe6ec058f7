#pragma once
// One page of a PDF in memory drawn by MuPDF in gray at 72 dpi, for checks
// that a copied page looks exactly like its source.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cstdint>
#include <vector>

#include "cos/object.hpp"

namespace ts::organize::testing {

// Empty when MuPDF cannot draw the page.
inline std::vector<std::uint8_t> mupdf_gray(const cos::Bytes& pdf, int index) {
    std::vector<std::uint8_t> pixels;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_var(stream);
    fz_var(doc);
    fz_var(pixmap);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, pdf.data(), pdf.size());
        doc = pdf_open_document_with_stream(ctx, stream);
        pixmap = fz_new_pixmap_from_page_number(ctx, &doc->super, index, fz_identity,
                                                fz_device_gray(ctx), 0);
        for (int y = 0; y < pixmap->h; ++y) {
            const unsigned char* row = pixmap->samples + static_cast<std::size_t>(y) * pixmap->stride;
            pixels.insert(pixels.end(), row, row + pixmap->w);
        }
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, pixmap);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) { pixels.clear(); }
    fz_drop_context(ctx);
    return pixels;
}

}  // namespace ts::organize::testing

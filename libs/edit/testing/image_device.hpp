#pragma once
// The images MuPDF draws on a page, recorded by a device: each with the
// matrix that maps its unit square to MuPDF's page space (y downwards from
// the top of the media box).
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <vector>

#include "cos/geometry.hpp"
#include "cos/object.hpp"

namespace ts::edit::testing {

struct RecordingDevice {
    fz_device super;
    std::vector<cos::Matrix>* matrices;
};

inline std::vector<cos::Matrix> mupdf_image_matrices(const cos::Bytes& file, int page_index) {
    std::vector<cos::Matrix> out;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, page_index);
    auto* device = fz_new_derived_device(ctx, RecordingDevice);
    device->matrices = &out;
    device->super.fill_image = [](fz_context*, fz_device* d, fz_image*, fz_matrix m, float,
                                  fz_color_params) {
        reinterpret_cast<RecordingDevice*>(d)->matrices->push_back({m.a, m.b, m.c, m.d, m.e, m.f});
    };
    fz_run_page(ctx, page, &device->super, fz_identity, nullptr);
    fz_close_device(ctx, &device->super);
    fz_drop_device(ctx, &device->super);
    fz_drop_page(ctx, page);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return out;
}

// An image's page-space matrix as MuPDF's device receives it on a page of
// that height: MuPDF's images run from the top row down, and its page space
// from the top of the page.
inline cos::Matrix as_mupdf_sees_it(const cos::Matrix& m, double height) {
    const cos::Matrix rows_down{m.a, m.b, -m.c, -m.d, m.c + m.e, m.d + m.f};
    return {rows_down.a,  -rows_down.b, rows_down.c,
            -rows_down.d, rows_down.e,  height - rows_down.f};
}

}  // namespace ts::edit::testing

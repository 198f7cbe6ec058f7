#pragma once
// An image whose pixels can never be produced: it fails only when a draw
// device asks for them, the way an appearance fails that records fine.
extern "C" {
#include <mupdf/fitz.h>
}

namespace ts::render::fixtures {

inline fz_image* new_failing_image(fz_context* ctx) {
    const auto get_pixmap = [](fz_context* c, fz_image*, fz_irect*, int, int, int*) -> fz_pixmap* {
        fz_throw(c, FZ_ERROR_GENERIC, "cannot produce these pixels");
    };
    const auto no_size = [](fz_context*, fz_image*) -> std::size_t { return 0; };
    const auto no_drop = [](fz_context*, fz_image*) {};
    return fz_new_image_of_size(ctx, 4, 4, 1, nullptr, 72, 72, 0, 1, nullptr, nullptr, nullptr,
                                sizeof(fz_image), get_pixmap, no_size, no_drop);
}

}  // namespace ts::render::fixtures

#pragma once
// A page recorded for rasterising: its content and each annotation's
// appearance as display lists of their own, so that an appearance which fails
// only when it is rasterised spoils its own list and not the ones after it.
extern "C" {
#include <mupdf/fitz.h>
}

#include <atomic>
#include <vector>

#include "render/mupdf_engine.hpp"

namespace ts::render::mupdf {

struct RecordedPage {
    fz_display_list* content = nullptr;
    std::vector<fz_display_list*> annotations;  // in drawing order
};

void drop_recorded_page(fz_context* ctx, RecordedPage& page);

void report_skipped_annotation(const WarningSink& sink);
void report_broken_content(const WarningSink& sink);

// Plays the content and then each annotation into `pixmap`. Content whose
// drawing fails part way is reported to `sink` as ContentNotDrawn, an
// annotation whose drawing fails as AnnotationNotDrawn; the annotations after
// either are still drawn. `abandon` (may be null) stops the playing
// through the cookie. Throws as MuPDF does when a device cannot be made.
void play_recorded_page(fz_context* ctx, const RecordedPage& page, fz_pixmap* pixmap,
                        const WarningSink& sink, const std::atomic<bool>* abandon,
                        fz_cookie* cookie);

}  // namespace ts::render::mupdf

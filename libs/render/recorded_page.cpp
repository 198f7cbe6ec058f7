#include "render/recorded_page.hpp"

#include "render/page_device.hpp"

namespace ts::render::mupdf {

namespace {

// Plays `list` into `draw`. MuPDF disables a draw device whose drawing
// failed, and the list player goes on with the next command, so a failure
// shows only in the cookie's error count. The page device in between
// recolours nothing here; it keeps an image that fails to decode from ending
// the page. False when the drawing failed.
bool play_list(fz_context* ctx, fz_display_list* list, fz_device* draw, const WarningSink& sink,
               const std::atomic<bool>* abandon, fz_cookie* cookie) {
    const int errors_before = cookie->errors;
    fz_device* device = new_page_device(ctx, draw, nullptr, &sink, abandon, cookie);
    fz_try(ctx) {
        fz_run_display_list(ctx, list, device, fz_identity, fz_infinite_rect, cookie);
        fz_close_device(ctx, device);
    }
    fz_always(ctx) { fz_drop_device(ctx, device); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return cookie->errors == errors_before;
}

}  // namespace

void drop_recorded_page(fz_context* ctx, RecordedPage& page) {
    fz_drop_display_list(ctx, page.content);
    for (fz_display_list* list : page.annotations) fz_drop_display_list(ctx, list);
    page = RecordedPage{};
}

void report_skipped_annotation(const WarningSink& sink) {
    if (sink.report) sink.report(sink.user, RendererWarning::AnnotationNotDrawn);
}

void report_broken_content(const WarningSink& sink) {
    if (sink.report) sink.report(sink.user, RendererWarning::ContentNotDrawn);
}

// One draw device serves every list until a drawing fails on it; the next
// list then gets a fresh one.
void play_recorded_page(fz_context* ctx, const RecordedPage& page, fz_pixmap* pixmap,
                        const WarningSink& sink, const std::atomic<bool>* abandon,
                        fz_cookie* cookie) {
    fz_device* draw = nullptr;
    fz_var(draw);
    fz_try(ctx) {
        draw = fz_new_draw_device(ctx, fz_identity, pixmap);
        bool usable = !page.content || play_list(ctx, page.content, draw, sink, abandon, cookie);
        if (!usable && !cookie->abort) report_broken_content(sink);
        for (fz_display_list* annotation : page.annotations) {
            if (cookie->abort) break;
            if (!usable) {
                fz_drop_device(ctx, draw);
                draw = nullptr;
                draw = fz_new_draw_device(ctx, fz_identity, pixmap);
            }
            usable = play_list(ctx, annotation, draw, sink, abandon, cookie);
            if (!usable && !cookie->abort) report_skipped_annotation(sink);
        }
        fz_close_device(ctx, draw);
    }
    fz_always(ctx) { fz_drop_device(ctx, draw); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace ts::render::mupdf

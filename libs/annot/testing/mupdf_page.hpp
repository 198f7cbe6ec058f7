/*
 * Turns the first page of an in-memory PDF into a tightly packed RGB raster that a test can probe
 * point by point. One result object collects the pixels, the size, MuPDF's messages and a failure
 * flag, and the probe then reads that same buffer. Look at the failure flag before probing, since
 * a PDF that does not open leaves the buffer empty.
 */
#pragma once
// Renders one page of a PDF held in memory with MuPDF, keeping the warnings
// it reports, for checks of what an appearance paints and where.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cstdint>
#include <string>
#include <vector>

namespace ts::annot::testing {

struct RenderedPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top to bottom
    std::vector<std::string> warnings;
    bool failed = false;

    // Whether the pixel at page point (x, y) (y up) is not white.
    bool inked(int x, int y_up) const {
        // Rows run from the top while y counts up from the bottom, so y is flipped: at height 50,
        // y 0 reads row 49. The caller keeps x below width and y below height.
        const std::size_t at =
            (static_cast<std::size_t>(height - 1 - y_up) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(x)) * 3;
        // Values of 245 and up in all three channels still count as white.
        return rgb[at] < 245 || rgb[at + 1] < 245 || rgb[at + 2] < 245;
    }
};

inline RenderedPage render_first_page(const std::string& pdf) {
    RenderedPage out;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // Errors join warnings in the same list. Both callbacks point at out, so the context must be
    // dropped before out goes away.
    fz_set_warning_callback(
        ctx, [](void* user, const char* message) {
            static_cast<RenderedPage*>(user)->warnings.emplace_back(message);
        },
        &out);
    fz_set_error_callback(
        ctx, [](void* user, const char* message) {
            static_cast<RenderedPage*>(user)->warnings.emplace_back(message);
        },
        &out);
    fz_buffer* buffer = nullptr;
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    // MuPDF reports errors by longjmp; fz_var keeps these pointers' current values readable in the
    // cleanup.
    fz_var(buffer);
    fz_var(stream);
    fz_var(doc);
    fz_var(page);
    fz_var(pixmap);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size());
        stream = fz_open_buffer(ctx, buffer);
        doc = pdf_open_document_with_stream(ctx, stream);
        page = fz_load_page(ctx, &doc->super, 0);
        // The identity matrix gives one pixel per point, and alpha 0 gives three bytes per pixel,
        // which the row copy relies on.
        pixmap = fz_new_pixmap_from_page(ctx, page, fz_identity, fz_device_rgb(ctx), 0);
        out.width = pixmap->w;
        out.height = pixmap->h;
        for (int y = 0; y < pixmap->h; ++y) {
            // Rows start stride bytes apart, which may exceed w * 3; only the pixel bytes are
            // copied.
            const unsigned char* row = pixmap->samples + static_cast<std::size_t>(y) * pixmap->stride;
            out.rgb.insert(out.rgb.end(), row, row + static_cast<std::size_t>(pixmap->w) * 3);
        }
    }
    fz_always(ctx) {
        // Dropping null does nothing, so this also works when a step above threw.
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) { out.failed = true; }
    fz_drop_context(ctx);
    return out;
}

}  // namespace ts::annot::testing

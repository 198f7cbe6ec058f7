/*
 * Turns SVG text into RGBA pixels through MuPDF. rasterize_svg checks the size, takes the calling
 * thread's own context and has draw_svg paint straight into the result vector, then divides the
 * colours by their alpha. MuPDF errors are caught inside draw_svg and come back as text in a plain
 * char buffer.
 */
#include "ui/theme/svg_raster.hpp"

extern "C" {
#include <mupdf/fitz.h>
// MuPDF's SVG handler; registering it alone keeps the other document
// formats (and their dependencies) out of the program.
extern fz_document_handler svg_document_handler;
}

#include <cstring>
#include <memory>

namespace ts::ui {

namespace {

// Bounds the memory too: 4096 x 4096 x 4 bytes is 64 MiB.
constexpr int kMaxSide = 4096;

struct ContextDeleter {
    void operator()(fz_context* ctx) const { fz_drop_context(ctx); }
};

// One MuPDF context per thread that rasterises icons, made on first use.
fz_context* thread_context() {
    thread_local std::unique_ptr<fz_context, ContextDeleter> ctx = [] {
        std::unique_ptr<fz_context, ContextDeleter> made(
            fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED / 64));
        // Registering can throw. A context without the handler could not open SVG, so it is
        // dropped and this thread keeps a null pointer from then on.
        if (made) {
            fz_try(made.get()) { fz_register_document_handler(made.get(), &svg_document_handler); }
            fz_catch(made.get()) { made.reset(); }
        }
        // Failures come back as values; MuPDF's own printing stays quiet.
        if (made) {
            fz_set_error_callback(
                made.get(), [](void*, const char*) {}, nullptr);
            fz_set_warning_callback(
                made.get(), [](void*, const char*) {}, nullptr);
        }
        return made;
    }();
    return ctx.get();
}

// Draws into `out` (premultiplied RGBA). No C++ object with a destructor
// lives across the MuPDF calls, which unwind with longjmp.
bool draw_svg(fz_context* ctx, const char* svg, std::size_t size, int width, int height,
              unsigned char* out, char* error, std::size_t error_size) {
    // Volatile because they change after the setjmp in fz_try and are read after a longjmp.
    // Starting at null lets the cleanup run after a failure at any step, as MuPDF's drop functions
    // ignore null.
    fz_buffer* volatile buffer = nullptr;
    fz_stream* volatile stream = nullptr;
    fz_document* volatile doc = nullptr;
    fz_page* volatile page = nullptr;
    fz_pixmap* volatile pixmap = nullptr;
    fz_device* volatile device = nullptr;
    volatile bool ok = false;
    fz_try(ctx) {
        buffer =
            fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(svg), size);
        stream = fz_open_buffer(ctx, buffer);
        doc = fz_open_document_with_stream(ctx, "image/svg+xml", stream);
        page = fz_load_page(ctx, doc, 0);
        const fz_rect bounds = fz_bound_page(ctx, page);
        const float bw = bounds.x1 - bounds.x0;
        const float bh = bounds.y1 - bounds.y0;
        // The negated comparisons refuse NaN as well as zero, before the divisions below.
        if (!(bw > 0.0f) || !(bh > 0.0f)) fz_throw(ctx, FZ_ERROR_GENERIC, "empty SVG bounds");
        // Moves the origin first, then scales. Bounds (10,20)-(34,44) drawn at 48 x 48 scale by 2,
        // so corner (34,44) goes to (24,24) and then (48,48).
        const fz_matrix ctm =
            fz_concat(fz_translate(-bounds.x0, -bounds.y0), fz_scale(width / bw, height / bh));
        // The pixmap borrows `out`, so dropping it leaves the caller's pixels in place.
        pixmap = fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width, height, nullptr, 1,
                                         width * 4, out);
        fz_clear_pixmap(ctx, pixmap);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        fz_run_page(ctx, page, device, ctm, nullptr);
        // Closing flushes pending drawing and can still throw, so `ok` is set only afterwards.
        fz_close_device(ctx, device);
        ok = true;
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        // strncpy writes no terminator when it cuts a long message, hence the explicit one.
        std::strncpy(error, fz_caught_message(ctx), error_size - 1);
        error[error_size - 1] = '\0';
    }
    return ok;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> rasterize_svg(std::string_view svg, int width,
                                                                    int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return std::unexpected(std::string("icon size out of range"));
    }
    fz_context* ctx = thread_context();
    if (ctx == nullptr) return std::unexpected(std::string("MuPDF could not start"));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    char error[256] = {};
    if (!draw_svg(ctx, svg.data(), svg.size(), width, height, pixels.data(), error, sizeof error)) {
        return std::unexpected(std::string(error));
    }
    // MuPDF keeps premultiplied alpha; the texture upload wants it straight.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // Alpha 0 has no colour to recover and would divide by zero; 255 changes nothing.
        const unsigned a = pixels[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            pixels[i + c] =
                static_cast<std::uint8_t>(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
    }
    return pixels;
}

}  // namespace ts::ui

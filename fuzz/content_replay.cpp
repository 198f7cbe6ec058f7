// Random bytes as a page's content. Our content reader reads them or
// declines them; either way the page's capture must be MuPDF's
// interpreter's, glyph for glyph, and its drawing MuPDF's, pixel for pixel.
#include "render/content_replay.hpp"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "render/content_ops.hpp"
#include "render/testing/random_content.hpp"
#include "text/testing/page_digest.hpp"
#include "text/testing/text_page_runner.hpp"

namespace {

// The page drawn small, with our reader or MuPDF's reading the content;
// empty when MuPDF refused it.
std::vector<unsigned char> drawn(const std::vector<std::uint8_t>& pdf, bool mupdf_reads) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    std::vector<unsigned char> samples;
    fz_stream* file = nullptr;
    pdf_document* doc = nullptr;
    pdf_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    fz_var(file);
    fz_var(doc);
    fz_var(page);
    fz_var(pixmap);
    fz_var(device);
    fz_try(ctx) {
        file = fz_open_memory(ctx, pdf.data(), pdf.size());
        doc = pdf_open_document_with_stream(ctx, file);
        page = pdf_load_page(ctx, doc, 0);
        pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), 100, 75, nullptr, 0);
        fz_clear_pixmap_with_value(ctx, pixmap, 255);
        device = fz_new_draw_device(ctx, fz_scale(0.25f, 0.25f), pixmap);
        fz_cookie cookie{};
        if (!ts::render::mupdf::run_page_contents(ctx, page, device, fz_identity, "View", &cookie,
                                                  mupdf_reads))
            fz_throw(ctx, FZ_ERROR_GENERIC, "failed part-way");
        fz_close_device(ctx, device);
        samples.assign(pixmap->samples, pixmap->samples + std::size_t{100} * 75 * 3);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page ? &page->super : nullptr);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, file);
    }
    fz_catch(ctx) { samples.clear(); }
    fz_drop_context(ctx);
    return samples;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::text;
    ts::render::ContentOperations ops;
    const bool read = ts::render::read_content_operations({data, size}, ops);
    if (!read || size > 64 * 1024) return 0;
    const std::vector<std::uint8_t> pdf =
        ts::render::fixtures::content_page(std::string(reinterpret_cast<const char*>(data), size));
    fixtures::TextPageRunner runner(pdf);
    if (!runner.opened()) return 0;
    // A digest, or 0 when MuPDF refused the page.
    const auto capture = [&](bool mupdf_reads) -> std::uint64_t {
        try {
            return fixtures::digest_of(runner.capture(0, {}, nullptr, mupdf_reads));
        } catch (const std::exception&) {
            return 0;
        }
    };
    if (capture(false) != capture(true)) __builtin_trap();
    if (drawn(pdf, false) != drawn(pdf, true)) __builtin_trap();
    return 0;
}

#pragma once
// MuPDF used directly, the way a plain MuPDF program renders a page: the
// yardstick for the renderer in tests and benchmarks. Errors end the program.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ts::render::fixtures {

struct ReferenceRaster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // three bytes a pixel, rows top to bottom
};

class MupdfReference {
  public:
    explicit MupdfReference(const std::vector<std::uint8_t>& bytes) {
        ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        fz_set_warning_callback(
            ctx_, [](void*, const char*) {}, nullptr);
        fz_stream* stream = fz_open_memory(ctx_, bytes.data(), bytes.size());
        doc_ = pdf_open_document_with_stream(ctx_, stream);
        fz_drop_stream(ctx_, stream);
    }
    ~MupdfReference() {
        pdf_drop_document(ctx_, doc_);
        fz_drop_context(ctx_);
    }
    MupdfReference(const MupdfReference&) = delete;
    MupdfReference& operator=(const MupdfReference&) = delete;

    // fz_new_pixmap_from_page at the scale: the page's contents, annotations
    // and widgets as MuPDF draws them.
    ReferenceRaster render(int page_index, float scale) {
        fz_page* page = fz_load_page(ctx_, &doc_->super, page_index);
        fz_pixmap* pixmap =
            fz_new_pixmap_from_page(ctx_, page, fz_scale(scale, scale), fz_device_rgb(ctx_), 0);
        ReferenceRaster raster{pixmap->w, pixmap->h, {}};
        raster.rgb.resize(static_cast<std::size_t>(pixmap->w) * pixmap->h * 3);
        for (int y = 0; y < pixmap->h; ++y)
            std::memcpy(raster.rgb.data() + static_cast<std::size_t>(y) * pixmap->w * 3,
                        pixmap->samples + static_cast<std::size_t>(y) * pixmap->stride,
                        static_cast<std::size_t>(pixmap->w) * 3);
        fz_drop_pixmap(ctx_, pixmap);
        fz_drop_page(ctx_, page);
        return raster;
    }

    // Drops every cached font, image and glyph.
    void forget_caches() {
        fz_empty_store(ctx_);
        fz_purge_glyph_cache(ctx_);
    }

    // The same file saved with AES-256 encryption.
    std::vector<std::uint8_t> encrypted(const std::string& user, const std::string& owner) {
        pdf_write_options options = pdf_default_write_options;
        options.do_encrypt = PDF_ENCRYPT_AES_256;
        options.permissions = -1;
        std::strncpy(options.upwd_utf8, user.c_str(), sizeof options.upwd_utf8 - 1);
        std::strncpy(options.opwd_utf8, owner.c_str(), sizeof options.opwd_utf8 - 1);
        fz_buffer* buffer = fz_new_buffer(ctx_, 1024);
        fz_output* out = fz_new_output_with_buffer(ctx_, buffer);
        pdf_write_document(ctx_, doc_, out, &options);
        fz_close_output(ctx_, out);
        fz_drop_output(ctx_, out);
        unsigned char* data = nullptr;
        const std::size_t size = fz_buffer_storage(ctx_, buffer, &data);
        std::vector<std::uint8_t> bytes(data, data + size);
        fz_drop_buffer(ctx_, buffer);
        return bytes;
    }

  private:
    fz_context* ctx_ = nullptr;
    pdf_document* doc_ = nullptr;
};

// The page's characters in MuPDF's reading order, lines joined by "\n":
// of its content alone, or with its annotations and widgets drawn too (as
// `mutool draw -F txt` reads a page).
inline std::string mupdf_page_text(const std::vector<std::uint8_t>& file, int page_index,
                                   bool with_annotations = false) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    std::string text;
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, page_index);
    fz_stext_page* stext = fz_new_stext_page(ctx, fz_bound_page(ctx, page));
    fz_device* device = fz_new_stext_device(ctx, stext, nullptr);
    if (with_annotations) {
        fz_run_page(ctx, page, device, fz_identity, nullptr);
    } else {
        fz_run_page_contents(ctx, page, device, fz_identity, nullptr);
    }
    fz_close_device(ctx, device);
    fz_drop_device(ctx, device);
    for (fz_stext_block* block = stext->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                char utf8[8];
                const int n = fz_runetochar(utf8, ch->c);
                text.append(utf8, static_cast<std::size_t>(n));
            }
            text += "\n";
        }
    }
    fz_drop_stext_page(ctx, stext);
    fz_drop_page(ctx, page);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return text;
}

}  // namespace ts::render::fixtures

#pragma once
// Text extraction on a document of its own MuPDF context, for tests,
// benchmarks and fuzzing: capture with the renderer's text device, then page
// assembly; and MuPDF's own structured text of the same page as a yardstick.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cstdint>
#include <expected>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/testing/pdf_builder.hpp"
#include "text/text_capture.hpp"
#include "text/text_extract.hpp"

namespace ts::text::fixtures {

// The PDF builders of the render library's tests.
using namespace render::fixtures;

class TextPageRunner {
  public:
    explicit TextPageRunner(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {
        ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        fz_set_warning_callback(
            ctx_, [](void*, const char*) {}, nullptr);
        fz_set_error_callback(
            ctx_, [](void*, const char*) {}, nullptr);
        fz_register_document_handlers(ctx_);
        fz_stream* stream = nullptr;
        fz_var(stream);
        fz_try(ctx_) {
            stream = fz_open_memory(ctx_, bytes_.data(), bytes_.size());
            doc_ = pdf_open_document_with_stream(ctx_, stream);
            page_count_ = pdf_count_pages(ctx_, doc_);
        }
        fz_always(ctx_) { fz_drop_stream(ctx_, stream); }
        fz_catch(ctx_) { doc_ = nullptr; }
    }
    ~TextPageRunner() {
        pdf_drop_document(ctx_, doc_);
        fz_drop_context(ctx_);
    }
    TextPageRunner(const TextPageRunner&) = delete;
    TextPageRunner& operator=(const TextPageRunner&) = delete;

    bool opened() const { return doc_ != nullptr; }
    int page_count() const { return page_count_; }

    // The page's glyphs with MuPDF's own page transform and size; throws when
    // MuPDF fails. `mupdf_reads_content` has MuPDF's interpreter read the
    // content instead of our reader.
    CapturedText capture(int page_index, TextExclusions exclusions = {}, PageSize* size = nullptr,
                         bool mupdf_reads_content = false) {
        mupdf::TextCaptureSettings settings;
        settings.page_index = page_index;
        settings.mupdf_reads_content = mupdf_reads_content;
        if (!page_geometry(page_index, &settings.page_ctm, size))
            throw std::runtime_error("bad page");
        TextDevice device(std::move(exclusions));
        mupdf::ErrorText error;
        if (!mupdf::capture_page_text(ctx_, doc_, &settings, &device, &error))
            throw std::runtime_error(error.text);
        return device.finish();
    }

    std::expected<PageText, std::string> extract(int page_index, TextExclusions exclusions = {}) {
        PageSize size;
        CapturedText captured = capture(page_index, std::move(exclusions), &size);
        return page_text_from_capture(std::move(captured), size);
    }

    // MuPDF's structured-text extraction of the page: its characters in its
    // own order, lines separated by line feeds.
    std::string mupdf_text(int page_index) {
        std::string out;
        fz_stext_page* text = nullptr;
        fz_var(text);
        fz_try(ctx_) {
            fz_stext_options options{};
            text = fz_new_stext_page_from_page_number(ctx_, &doc_->super, page_index, &options);
            for (fz_stext_block* block = text->first_block; block; block = block->next) {
                if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
                for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
                    for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                        char utf8[8];
                        const int n = fz_runetochar(utf8, ch->c);
                        out.append(utf8, static_cast<std::size_t>(n));
                    }
                    out += '\n';
                }
            }
        }
        fz_always(ctx_) { fz_drop_stext_page(ctx_, text); }
        fz_catch(ctx_) { throw std::runtime_error(fz_caught_message(ctx_)); }
        return out;
    }

    // Runs the page into a device that takes nothing: the content
    // interpretation that our capture and MuPDF's structured text both pay.
    // Throws when MuPDF fails.
    void interpret_only(int page_index) {
        fz_page* page = nullptr;
        fz_device* dev = nullptr;
        fz_var(page);
        fz_var(dev);
        fz_try(ctx_) {
            page = fz_load_page(ctx_, &doc_->super, page_index);
            dev = fz_new_device_of_size(ctx_, sizeof(fz_device));
            fz_run_page(ctx_, page, dev, fz_identity, nullptr);
            fz_close_device(ctx_, dev);
        }
        fz_always(ctx_) {
            fz_drop_device(ctx_, dev);
            fz_drop_page(ctx_, page);
        }
        fz_catch(ctx_) { throw std::runtime_error(fz_caught_message(ctx_)); }
    }

  private:
    bool page_geometry(int page_index, fz_matrix* ctm, PageSize* size) {
        pdf_page* page = nullptr;
        bool ok = false;
        fz_var(page);
        fz_var(ok);
        fz_try(ctx_) {
            page = pdf_load_page(ctx_, doc_, page_index);
            fz_rect box;
            pdf_page_transform(ctx_, page, &box, ctm);
            const fz_rect bounds = pdf_bound_page(ctx_, page);
            if (size) *size = {bounds.x1 - bounds.x0, bounds.y1 - bounds.y0};
            ok = true;
        }
        fz_always(ctx_) { fz_drop_page(ctx_, page ? &page->super : nullptr); }
        fz_catch(ctx_) { ok = false; }
        return ok;
    }

    std::vector<std::uint8_t> bytes_;
    fz_context* ctx_ = nullptr;
    pdf_document* doc_ = nullptr;
    int page_count_ = 0;
};

}  // namespace ts::text::fixtures

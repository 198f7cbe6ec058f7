#pragma once
// MuPDF used as an independent producer and reader of PDF files in tests: it
// writes fonts the way another PDF library embeds them, and extracts and
// renders the text of files the font layer wrote. MuPDF errors end the test
// program.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.hpp"

namespace ts::fonts::testing {

// A one-page PDF written by MuPDF: fonts are added to the page's /Font
// resources as F1, F2, ... and the content stream is given as text.
class MupdfPdfWriter {
  public:
    MupdfPdfWriter() {
        ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        fz_set_warning_callback(
            ctx_, [](void*, const char*) {}, nullptr);
        doc_ = pdf_create_document(ctx_);
        resources_ = pdf_new_dict(ctx_, doc_, 1);
        fonts_ = pdf_dict_put_dict(ctx_, resources_, PDF_NAME(Font), 4);
    }
    ~MupdfPdfWriter() {
        pdf_drop_obj(ctx_, resources_);
        pdf_drop_document(ctx_, doc_);
        fz_drop_context(ctx_);
    }
    MupdfPdfWriter(const MupdfPdfWriter&) = delete;
    MupdfPdfWriter& operator=(const MupdfPdfWriter&) = delete;

    // A simple font (WinAnsi) or a composite font (Identity-H, glyph ids as
    // codes) embedding the font file; returns its resource name.
    std::string add_font(const char* path, bool composite) {
        fz_font* font = fz_new_font_from_file(ctx_, nullptr, path, 0, 0);
        pdf_obj* ref = composite ? pdf_add_cid_font(ctx_, doc_, font)
                                 : pdf_add_simple_font(ctx_, doc_, font, PDF_SIMPLE_ENCODING_LATIN);
        const std::string name = "F" + std::to_string(++font_count_);
        pdf_dict_puts_drop(ctx_, fonts_, name.c_str(), ref);
        fz_drop_font(ctx_, font);
        return name;
    }

    // Adds an object written in PDF syntax; returns its reference.
    pdf_obj* add_object(std::string_view syntax) {
        fz_stream* stream = fz_open_memory(
            ctx_, reinterpret_cast<const unsigned char*>(syntax.data()), syntax.size());
        pdf_lexbuf lexbuf;
        pdf_lexbuf_init(ctx_, &lexbuf, PDF_LEXBUF_SMALL);
        pdf_obj* object = pdf_parse_stm_obj(ctx_, doc_, stream, &lexbuf);
        pdf_lexbuf_fin(ctx_, &lexbuf);
        fz_drop_stream(ctx_, stream);
        return pdf_add_object_drop(ctx_, doc_, object);
    }
    // A stream object holding `data`; returns its object number.
    int add_stream(std::string_view data) {
        fz_buffer* buffer = fz_new_buffer_from_copied_data(
            ctx_, reinterpret_cast<const unsigned char*>(data.data()), data.size());
        pdf_obj* ref = pdf_add_stream(ctx_, doc_, buffer, nullptr, 0);
        const int number = pdf_to_num(ctx_, ref);
        pdf_drop_obj(ctx_, ref);
        fz_drop_buffer(ctx_, buffer);
        return number;
    }
    void add_font_object(std::string_view name, pdf_obj* ref) {
        pdf_dict_puts_drop(ctx_, fonts_, std::string(name).c_str(), ref);
    }
    // Adds `ref` to the page's resources under a category such as "Shading".
    void add_resource(const char* category, std::string_view name, pdf_obj* ref) {
        pdf_obj* dict = pdf_dict_gets(ctx_, resources_, category);
        if (!dict) dict = pdf_dict_puts_dict(ctx_, resources_, category, 2);
        pdf_dict_puts_drop(ctx_, dict, std::string(name).c_str(), ref);
    }

    std::vector<std::uint8_t> write(std::string_view content) {
        fz_buffer* contents = fz_new_buffer_from_copied_data(
            ctx_, reinterpret_cast<const unsigned char*>(content.data()), content.size());
        pdf_obj* page =
            pdf_add_page(ctx_, doc_, fz_make_rect(0, 0, 612, 792), 0, resources_, contents);
        pdf_insert_page(ctx_, doc_, -1, page);
        pdf_drop_obj(ctx_, page);
        fz_drop_buffer(ctx_, contents);

        fz_buffer* buffer = fz_new_buffer(ctx_, 4096);
        fz_output* out = fz_new_output_with_buffer(ctx_, buffer);
        pdf_write_options options = pdf_default_write_options;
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
    pdf_obj* resources_ = nullptr;
    pdf_obj* fonts_ = nullptr;
    int font_count_ = 0;
};

// What MuPDF makes of the first page of a file.
struct MupdfPageReading {
    std::string text;                     // the characters in reading order, without line breaks
    std::vector<std::string> font_names;  // the font of each character
    std::size_t ink_pixels = 0;           // pixels darker than mid-grey at 72 dpi
};

inline MupdfPageReading read_with_mupdf(const std::vector<std::uint8_t>& bytes) {
    MupdfPageReading reading;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = fz_open_memory(ctx, bytes.data(), bytes.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, 0);

    fz_stext_options options{};
    options.flags = FZ_STEXT_PRESERVE_WHITESPACE | FZ_STEXT_PRESERVE_LIGATURES;
    fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, &options);
    for (fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                base::append_utf8(reading.text, static_cast<char32_t>(ch->c));
                reading.font_names.emplace_back(fz_font_name(ctx, ch->font));
            }
        }
    }
    fz_drop_stext_page(ctx, text);

    fz_pixmap* pixmap = fz_new_pixmap_from_page(ctx, page, fz_identity, fz_device_gray(ctx), 0);
    for (int y = 0; y < pixmap->h; ++y) {
        for (int x = 0; x < pixmap->w; ++x) {
            if (pixmap->samples[static_cast<std::size_t>(y) * pixmap->stride + x] < 128)
                ++reading.ink_pixels;
        }
    }
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return reading;
}

}  // namespace ts::fonts::testing

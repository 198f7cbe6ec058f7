#pragma once
// What MuPDF shows of a saved file: a page's pixels and its text.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <string>

#include "cos/object.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::edit::testing {

using render::fixtures::MupdfReference;
using render::fixtures::ReferenceRaster;

// The page's characters in MuPDF's reading order, lines joined by "\n".
inline std::string mupdf_page_text(const cos::Bytes& file, int page_index) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    std::string text;
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, page_index);
    fz_stext_page* stext = fz_new_stext_page_from_page(ctx, page, nullptr);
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

struct InkCentre {
    double x = 0;
    double y = 0;  // from the top of the raster
    std::size_t pixels = 0;
};

// The centre of the pixels darker than `threshold` in every channel.
inline InkCentre ink_centre(const ReferenceRaster& raster, int threshold = 100) {
    InkCentre out;
    double sx = 0, sy = 0;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p =
                &raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3];
            if (p[0] < threshold && p[1] < threshold && p[2] < threshold) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++out.pixels;
            }
        }
    }
    if (out.pixels) {
        out.x = sx / static_cast<double>(out.pixels);
        out.y = sy / static_cast<double>(out.pixels);
    }
    return out;
}

}  // namespace ts::edit::testing

/*
 * Builds a small PDF wholly in memory and returns its bytes. The chosen kind picks both the font
 * and the way characters become codes; each line then turns into one text object of hex codes in a
 * single content stream, and the finished document is written to a buffer and copied out. All
 * MuPDF objects live in a context made and dropped within the call, so calls share no state.
 */
#pragma once
// One-page PDFs whose text is set in real fonts through MuPDF's own font
// embedding: an Arabic font from the Debian font packages, and MuPDF's
// built-in CJK font referenced by a CJK encoding.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ts::text::fixtures {

inline constexpr const char* kArabicFontPath =
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
inline constexpr const char* kLatinFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A line of text drawn left to right from (x, y) in points, its characters
// given in drawing (visual) order.
struct FontLine {
    std::u32string visual;
    float x = 20;
    float y = 60;
    float size = 20;
};

// The embedded kinds load a font file and write glyph ids; the two built-in kinds write the
// characters' own values and differ only in writing mode, horizontal or vertical.
enum class FontKind { EmbeddedArabic, EmbeddedLatin, BuiltinCjk, BuiltinCjkVertical };

inline std::vector<std::uint8_t> font_page(FontKind kind, const std::vector<FontLine>& lines,
                                           float width = 300, float height = 200) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    pdf_document* doc = pdf_create_document(ctx);
    const bool embedded = kind == FontKind::EmbeddedArabic || kind == FontKind::EmbeddedLatin;
    fz_font* font =
        embedded ? fz_new_font_from_file(
                       ctx, nullptr,
                       kind == FontKind::EmbeddedArabic ? kArabicFontPath : kLatinFontPath, 0, 0)
                 : fz_new_cjk_font(ctx, FZ_ADOBE_GB);
    pdf_obj* font_obj = embedded
                            ? pdf_add_cid_font(ctx, doc, font)
                            : pdf_add_cjk_font(ctx, doc, font, FZ_ADOBE_GB,
                                               kind == FontKind::BuiltinCjkVertical ? 1 : 0, 1);
    pdf_obj* resources = pdf_new_dict(ctx, doc, 1);
    // The dictionary takes over the reference to font_obj, which is why it is missing from the
    // drops at the end. The key F1 must match the name the content stream selects.
    pdf_dict_putp_drop(ctx, resources, "Font/F1", font_obj);

    std::string content;
    for (const FontLine& line : lines) {
        char head[96];
        // Each line opens its own text object, which resets the text matrix, so Td places it from
        // the page's origin and not from the line before.
        std::snprintf(head, sizeof head, "BT /F1 %g Tf %g %g Td <", line.size, line.x, line.y);
        content += head;
        for (char32_t c : line.visual) {
            // Identity-H codes are glyph ids; the CJK encoding takes UCS-2.
            const int code = embedded ? fz_encode_character(ctx, font, static_cast<int>(c))
                                      : static_cast<int>(c);
            char hex[8];
            // Both encodings read two-byte codes, so each one needs exactly four digits: U+4E00 in
            // the built-in font becomes 4E00, and glyph id 5 becomes 0005.
            std::snprintf(hex, sizeof hex, "%04X", code & 0xFFFF);
            content += hex;
        }
        content += "> Tj ET\n";
    }
    fz_buffer* contents = fz_new_buffer_from_copied_data(
        ctx, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    pdf_obj* page =
        pdf_add_page(ctx, doc, fz_make_rect(0, 0, width, height), 0, resources, contents);
    pdf_insert_page(ctx, doc, -1, page);

    fz_buffer* out = fz_new_buffer(ctx, 4096);
    fz_output* output = fz_new_output_with_buffer(ctx, out);
    pdf_write_options options = pdf_default_write_options;
    pdf_write_document(ctx, doc, output, &options);
    // Closing flushes what the output still holds, so it has to come before the buffer is read.
    fz_close_output(ctx, output);
    unsigned char* data = nullptr;
    const std::size_t size = fz_buffer_storage(ctx, out, &data);
    // The data pointer refers to the buffer's own storage, so the bytes are copied before the
    // buffer is dropped.
    std::vector<std::uint8_t> bytes(data, data + size);

    fz_drop_output(ctx, output);
    fz_drop_buffer(ctx, out);
    fz_drop_buffer(ctx, contents);
    pdf_drop_obj(ctx, page);
    pdf_drop_obj(ctx, resources);
    fz_drop_font(ctx, font);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return bytes;
}

}  // namespace ts::text::fixtures

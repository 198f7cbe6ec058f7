// The regions read from a test-built page (two content streams, rotated
// text, invisible text, Hebrew and Arabic /ActualText, legacy Devanagari)
// hold the characters MuPDF's structured text finds inside their boxes.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"
#include "edit/text_regions.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// The characters MuPDF finds on the page whose centres lie in the box (page
// space), white space left out, sorted: reading order is not compared.
std::u32string mupdf_chars_in(const cos::Bytes& file, const cos::Rect& box) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    // The stream reads the caller's bytes in place, so file has to outlive the document. The
    // document holds its own reference to the stream, which is why ours can be dropped right after
    // opening.
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, 0);
    const fz_rect bounds = fz_bound_page(ctx, page);
    fz_stext_page* stext = fz_new_stext_page_from_page(ctx, page, nullptr);
    std::u32string chars;
    for (fz_stext_block* block = stext->first_block; block; block = block->next) {
        // The block's data is a union, and its text member is valid for text blocks alone.
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                // The midpoint of two opposite corners is the centre even when the quad is
                // rotated, as it is for the words running up the page.
                const double x = (ch->quad.ll.x + ch->quad.ur.x) / 2;
                // MuPDF measures y downwards from the top and the region boxes measure it upwards.
                // On this page, 300 high with its origin at 0, a centre 50 below the top becomes
                // 250.
                const double y = bounds.y1 - (ch->quad.ll.y + ch->quad.ur.y) / 2;
                const bool inside = x >= box.x0 - 0.5 && x <= box.x1 + 0.5 && y >= box.y0 - 0.5 &&
                                    y <= box.y1 + 0.5;
                // Spaces and line feeds may be put in by either side to show gaps and line ends,
                // so comparing them would test spacing and not text.
                if (inside && !base::is_white_space(static_cast<char32_t>(ch->c))) {
                    chars += static_cast<char32_t>(ch->c);
                }
            }
        }
    }
    // Released from the innermost object outwards; the context goes last because the other drop
    // calls need it.
    fz_drop_stext_page(ctx, stext);
    fz_drop_page(ctx, page);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    std::sort(chars.begin(), chars.end());
    return chars;
}

// Applies the same white space filter and sorting as mupdf_chars_in, without which the two strings
// could not be compared.
std::u32string sorted_chars(std::string_view text) {
    std::u32string chars;
    for (char32_t c : base::code_points(text)) {
        if (!base::is_white_space(c)) chars += c;
    }
    std::sort(chars.begin(), chars.end());
    return chars;
}

// The references inside the strings take them to be objects 1, 2, 3 and so on in list order, so a
// string added in the middle would shift the numbers after it.
TEST(TextRegionsBesideMupdf, EachRegionHoldsTheTextInItsBox) {
    const cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 << /Type "
        "/Font /Subtype /Type1 /BaseFont /Helvetica >> /F2 << /Type /Font /Subtype /Type1 "
        "/BaseFont "
        "/Helvetica /FirstChar 1 /LastChar 6 /Widths [500 500 500 500 500 500] /ToUnicode 4 0 R >> "
        "/K 7 0 R >> >> "
        "/Contents [5 0 R 6 0 R] >>",
        stream_body("",
                    "1 begincodespacerange <00> <FF> endcodespacerange\n"
                    "6 beginbfchar <01> <05D0> <02> <05D1> <03> <0627> <04> <0644> <05> <0639> "
                    "<06> <0631> endbfchar"),
        stream_body("", "BT /F1 12 Tf 20 250 Td (Two streams) Tj ET"),
        stream_body("",
                    "BT /F1 12 Tf 20 236 Td (second one) Tj ET "
                    "q 0 1 -1 0 250 40 cm BT /F1 10 Tf 0 0 Td (rotated words) Tj ET Q "
                    "BT 3 Tr /F1 10 Tf 20 150 Td (hidden ocr) Tj ET "
                    "BT /F2 12 Tf 20 100 Td /Span << /ActualText <FEFF05D005D1> >> BDC <0201> Tj "
                    "EMC ET "
                    "BT /F2 12 Tf 20 60 Td /Span << /ActualText <FEFF0627064406390631> >> BDC "
                    "<06050403> Tj EMC ET "
                    "BT /K 12 Tf 20 20 Td <0102> Tj ET"),
        // A legacy Devanagari font: the vowel sign I is drawn before its consonant.
        "<< /Type /Font /Subtype /Type1 /BaseFont /KrutiDev010 /FirstChar 1 /LastChar 2 "
        "/Widths [500 500] /ToUnicode 8 0 R >>",
        stream_body("",
                    "1 begincodespacerange <00> <FF> endcodespacerange\n"
                    "2 beginbfchar <01> <093F> <02> <0915> endbfchar"),
    }));
    const auto regions = read_text_regions(document, 0);
    ASSERT_TRUE(regions.has_value());
    // The first two lines, from different streams, are 14 apart at size 12, between 9.6 and 30,
    // and make one region. The rotated words differ in orientation, the hidden ones do not stack
    // with visible text, and the last three are 40 apart, too far to join.
    ASSERT_EQ(regions->size(), 6u);
    EXPECT_EQ(regions->at(0).text, "Two streams\nsecond one");
    EXPECT_EQ(regions->at(1).text, "rotated words");
    EXPECT_NEAR(regions->at(1).rotation, 90, 1e-9);
    EXPECT_EQ(regions->at(2).text, "hidden ocr");
    EXPECT_TRUE(regions->at(2).invisible);
    // The codes draw the second letter first, in visual order; the expected bytes follow
    // /ActualText, which holds the logical order.
    EXPECT_EQ(regions->at(3).text, "\xD7\x90\xD7\x91");
    EXPECT_EQ(regions->at(4).text, "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1");
    EXPECT_EQ(regions->at(5).text, "\xE0\xA4\x95\xE0\xA4\xBF");  // typed order: KA, I

    // MuPDF parses the document as saved, so both readers see the same page.
    const cos::Bytes file = testing::saved_bytes(document);
    for (const TextRegion& region : *regions) {
        EXPECT_EQ(sorted_chars(region.text), mupdf_chars_in(file, region.bbox)) << region.text;
    }
}

}  // namespace
}  // namespace ts::edit

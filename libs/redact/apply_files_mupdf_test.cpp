// A qpdf-written two-page file that holds most of what a redaction must
// reach: text split over two streams, a kerned TJ, an image half under a
// mark, a form shared with page 2 through inherited resources, a tagged
// span with replacement text and a tagged link, a comment with its pop-up
// and a reply, a check box with a widget on each page, a thumbnail and
// private producer data. Page 1 is redacted, saved, and read back by qpdf
// and MuPDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "redact/apply_redactions.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/testing/hidden_information_file.hpp"
#include "redact/testing/xfa_removal.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::redact {
namespace {

// Page width in points as in the /MediaBox, and at one pixel per point also the number of pixels
// in a rendered row.
constexpr int kWidth = 612;
using testing::kHeight;
using testing::qpdf_objects;

// Page space, with y upwards. Entry i becomes the /Redact annotation in object 20 + i, and the
// loop that writes them stops at five, so another mark needs a new bound and free object numbers.
// The image mark ends at x 72 + 5 * 10 = 122, on the border between two of the ten image columns.
const std::vector<cos::Rect> kMarks = {
    {70, 695, 200, 720},  // the tagged span "Secret alpha"
    {70, 645, 200, 670},  // the kerned "Secret beta"
    {70, 595, 200, 620},  // the text split over both streams
    {72, 400, 122, 500},  // the image's left half
    {70, 295, 200, 320},  // the shared form's first words
};

// Red rises by 15 per column and green by 15 per row, so no two pixels are alike and a shifted
// image shows in the render. None is black, so image left under a mark can be told from the fill.
// With side 10 the highest value is 60 + 9 * 15 = 195; a side above 14 would pass 255.
std::string rgb_image(int side) {
    std::string samples;
    for (int i = 0; i < side * side; ++i) {
        samples += static_cast<char>(60 + (i % side) * 15);
        samples += static_cast<char>(60 + (i / side) * 15);
        samples += static_cast<char>(180);
    }
    const cos::Stream stream = cos::new_flate_stream(
        {}, std::span(reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size()));
    // The bytes are taken still compressed, so the object that holds them must name /FlateDecode.
    const auto raw = stream.raw_bytes();
    return std::string(raw.begin(), raw.end());
}

// The texts that must leave the file spell the word secret in some case, which the search in the
// last test relies on. The shared form's first words are the exception, because page 2 keeps them.
cos::Bytes redaction_file() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 40 0 R /MarkInfo << /Marked true >> "
               "/AcroForm << /Fields [30 0 R] >> >>");
    // Both pages inherit these resources, so replacing the image or the form here for page 1 would
    // change page 2 as well.
    pdf.object(2,
               "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] /Resources "
               "<< /Font << /F1 10 0 R >> /XObject << /Im1 11 0 R /Fm1 12 0 R >> >> >>");
    // /StructParents 0 here and /StructParent 1 on the link 25 are keys into /Nums of object 45,
    // where they lead to elements 42 and 43.
    pdf.object(
        3,
        "<< /Type /Page /Parent 2 0 R /Contents [5 0 R 6 0 R] /StructParents 0 /Thumb 13 0 R "
        "/PieceInfo << /Producer << /LastModified (D:20260101) /Private (Secret copy) >> >> "
        "/Annots [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R 26 0 R 27 0 R 28 0 R 29 0 R] >>");
    pdf.object(4, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R /Annots [31 0 R] >>");
    // The -120 in the TJ moves the second string right by 120 / 1000 * 18 = 2.16 points. The
    // stream ends inside an open text object, after Td but before any string; the string comes
    // first in object 6, so font and position must carry over from one stream to the next.
    pdf.stream(5, "",
               "/Span << /MCID 0 >> BDC BT /F1 18 Tf 72 700 Td (Secret alpha) Tj ET EMC\n"
               "BT /F1 18 Tf 72 650 Td [(Sec) -120 (ret beta)] TJ ET\n"
               "BT /F1 18 Tf 72 600 Td");
    pdf.stream(6, "",
               "(Secret gamma) Tj ET\n"
               "BT /F1 18 Tf 350 700 Td (Public text) Tj ET\n"
               "q 100 0 0 100 72 400 cm /Im1 Do Q /Fm1 Do");
    pdf.stream(7, "", "/Fm1 Do BT /F1 18 Tf 72 100 Td (Page two) Tj ET");
    pdf.object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.stream(11,
               "/Type /XObject /Subtype /Image /Width 10 /Height 10 /ColorSpace /DeviceRGB "
               "/BitsPerComponent 8 /Filter /FlateDecode",
               rgb_image(10));
    pdf.stream(12, "/Type /XObject /Subtype /Form /BBox [0 0 612 792]",
               "BT /F1 18 Tf 72 300 Td (Shared words) Tj ET BT /F1 18 Tf 350 300 Td (Form public) "
               "Tj ET");
    pdf.stream(13,
               "/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
               rgb_image(2));
    for (std::uint32_t i = 0; i < 5; ++i) {
        const cos::Rect& m = kMarks[i];
        pdf.object(20 + i, fmt::format("<< /Type /Annot /Subtype /Redact /Rect [{} {} {} {}] "
                                       "/IC [0 0 0] >>",
                                       m.x0, m.y0, m.x1, m.y1));
    }
    pdf.object(25,
               "<< /Type /Annot /Subtype /Link /Rect [72 698 150 716] /StructParent 1 /A << /S "
               "/URI /URI (http://secret.example/x) >> >>");
    // The comment lies in the second mark. Its pop-up 27 and its reply 28 lie outside all marks
    // and go only because /Popup and /IRT tie them to it.
    pdf.object(26,
               "<< /Type /Annot /Subtype /Text /Rect [75 650 95 665] /Contents (secret comment) "
               "/Popup 27 0 R >>");
    pdf.object(27, "<< /Type /Annot /Subtype /Popup /Parent 26 0 R /Rect [400 600 500 700] >>");
    pdf.object(28,
               "<< /Type /Annot /Subtype /Text /Rect [500 50 520 70] /IRT 26 0 R /Contents (secret "
               "reply) >>");
    // This widget lies in the third mark, its sibling 31 on page 2 in none. Both belong to field
    // 30, so removing the field has to reach a page that is not being redacted.
    pdf.object(
        29, "<< /Type /Annot /Subtype /Widget /Rect [180 598 198 616] /Parent 30 0 R /AS /Off >>");
    pdf.object(30, "<< /FT /Btn /T (secretbox) /V /Off /Kids [29 0 R 31 0 R] >>");
    pdf.object(
        31, "<< /Type /Annot /Subtype /Widget /Rect [400 100 418 118] /Parent 30 0 R /AS /Off >>");
    pdf.object(40, "<< /Type /StructTreeRoot /K 41 0 R /ParentTree 45 0 R >>");
    pdf.object(41, "<< /Type /StructElem /S /Document /P 40 0 R /K [42 0 R 43 0 R] >>");
    pdf.object(
        42, "<< /Type /StructElem /S /Span /P 41 0 R /Pg 3 0 R /K 0 /ActualText (Secret alpha) >>");
    pdf.object(43,
               "<< /Type /StructElem /S /Link /P 41 0 R /Pg 3 0 R /Alt (secret link) /K << /Type "
               "/OBJR /Obj 25 0 R >> >>");
    pdf.object(45, "<< /Nums [0 [42 0 R] 1 43 0 R] >>");
    // /Size is one more than the highest object number, 45.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 46 /Root 1 0 R"));
    return cos::testing::qpdf_transform(cos::testing::bytes_of(pdf.str()), "");
}

struct Glyph {
    char32_t c;
    double x, y;  // centre, page space
};

// MuPDF reads the bytes where they lie and does not copy them, so the file must outlive the
// document; here the document is dropped before the return.
std::vector<Glyph> mupdf_glyphs(const cos::Bytes& file, int index) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    // The document keeps its own reference to the stream, so this one can go at once.
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, index);
    fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, nullptr);
    std::vector<Glyph> glyphs;
    for (fz_stext_block* block = text->first_block; block; block = block->next) {
        // The union member u.t may be read only for text blocks.
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                const fz_rect r = fz_rect_from_quad(ch->quad);
                // MuPDF counts y down from the top, the marks count it up from the bottom: a
                // centre 92 points below the top of the 792-point page becomes y 700.
                glyphs.push_back(
                    {static_cast<char32_t>(ch->c), (r.x0 + r.x1) / 2, kHeight - (r.y0 + r.y1) / 2});
            }
        }
    }
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, page);
    pdf_drop_document(ctx, doc);
    // The context goes last, as each drop before it still needs it.
    fz_drop_context(ctx);
    return glyphs;
}

// Narrows each character to one byte, enough for the ASCII texts used here. Lines and blocks are
// joined without a separator, so comparisons rest on the characters and their order alone.
std::string text_of(const std::vector<Glyph>& glyphs) {
    std::string out;
    for (const Glyph& g : glyphs) out += static_cast<char>(g.c);
    return out;
}

// The page content alone, at one pixel per point, top row first.
std::vector<std::uint8_t> render_contents(const cos::Bytes& file, int index) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, index);
    // Draws no annotations, so the marks and widgets of the original do not show up as
    // differences. The last argument asks for no alpha, which leaves three bytes per pixel.
    fz_pixmap* pixmap =
        fz_new_pixmap_from_page_contents(ctx, page, fz_identity, fz_device_rgb(ctx), 0);
    std::vector<std::uint8_t> rgb(
        pixmap->samples, pixmap->samples + static_cast<std::size_t>(pixmap->stride) * pixmap->h);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return rgb;
}

// A positive margin widens the rectangle and a negative one shrinks it: the first mark spans x 68
// to 202 with 2, and 72 to 198 with -2. A point on the edge is outside.
bool inside(const cos::Rect& r, double x, double y, double margin) {
    return x > r.x0 - margin && x < r.x1 + margin && y > r.y0 - margin && y < r.y1 + margin;
}

bool near_a_mark(double x, double y, double margin) {
    return std::ranges::any_of(kMarks, [&](const cos::Rect& m) { return inside(m, x, y, margin); });
}

// Builds, redacts and saves the file anew for each test. If an ASSERT in SetUp fails, GoogleTest
// skips the test body, so the bodies can rely on both files being there.
class ApplyRedactionFile : public ::testing::Test {
  protected:
    void SetUp() override {
        original_ = redaction_file();
        ASSERT_FALSE(original_.empty());
        cos::Document document = cos::testing::open_pdf(original_);
        // Page indices count from 0, so this picks page 1.
        const std::vector<std::uint64_t> first{0};
        auto applied = apply_redactions(document, first, testing::xfa_removal());
        ASSERT_TRUE(applied.has_value()) << redaction_error_text(applied.error());
        report_ = *applied;
        auto saved = cos::save_document(document, {});
        ASSERT_TRUE(saved.has_value());
        saved_ = std::move(*saved);
    }

    cos::Bytes original_;
    cos::Bytes saved_;
    RedactionReport report_;
};

TEST_F(ApplyRedactionFile, QpdfAcceptsTheResultAndTheReportCountsWhatWent) {
    EXPECT_QPDF_ACCEPTS(saved_);
    EXPECT_EQ(report_.marks_applied, 5u);
    EXPECT_EQ(report_.pages_with_marks, 1u);
    // The pop-up is not counted, and the widget shows up only as the removed field below.
    EXPECT_EQ(report_.annotations_removed, 3u);  // link, comment, reply
    EXPECT_EQ(report_.fields_removed, 1u);
    EXPECT_EQ(report_.images_redacted, 1u);
    EXPECT_EQ(report_.forms_rewritten, 1u);
    EXPECT_EQ(report_.structure_elements_cleaned, 1u);
    EXPECT_TRUE(read_redaction_marks(cos::testing::open_pdf(saved_)).empty());
}

TEST_F(ApplyRedactionFile, MupdfFindsNoCharacterUnderTheMarksAndEveryOneOutside) {
    const std::vector<Glyph> before = mupdf_glyphs(original_, 0);
    const std::vector<Glyph> after = mupdf_glyphs(saved_, 0);
    for (const Glyph& g : after) EXPECT_FALSE(near_a_mark(g.x, g.y, 0)) << text_of({g});
    std::string outside;
    for (const Glyph& g : before) {
        // The same test that must fail for every remaining character sorts the original ones, so
        // each is expected to be either gone or kept.
        if (!near_a_mark(g.x, g.y, 0)) outside += static_cast<char>(g.c);
    }
    // Without this, two readings that found no text at all would pass the next comparison.
    EXPECT_NE(outside.find("Public text"), std::string::npos);
    EXPECT_EQ(text_of(after), outside);
    EXPECT_EQ(text_of(mupdf_glyphs(saved_, 1)), text_of(mupdf_glyphs(original_, 1)));
}

TEST_F(ApplyRedactionFile, RenderMatchesOutsideTheMarksAndIsFilledInside) {
    const std::vector<std::uint8_t> before = render_contents(original_, 0);
    const std::vector<std::uint8_t> after = render_contents(saved_, 0);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_EQ(before.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
    std::size_t differing = 0;
    std::size_t unfilled = 0;
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            // The pixel's centre in page space: row 0 lies at y 791.5.
            const double x = column + 0.5;
            const double y = kHeight - row - 0.5;
            const std::size_t at = (static_cast<std::size_t>(row) * kWidth + column) * 3;
            const bool same = std::equal(&before[at], &before[at] + 3, &after[at]);
            // A band of 2 points on either side of a mark's edge is judged by neither check, since
            // smoothing may mix the fill with its surroundings there.
            if (!near_a_mark(x, y, 2)) differing += !same;
            // Adds 1 for a pixel that is not pure black, the /IC colour of the marks.
            if (near_a_mark(x, y, -2)) unfilled += after[at] + after[at + 1] + after[at + 2] != 0;
        }
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(unfilled, 0u);
    EXPECT_EQ(render_contents(saved_, 1), render_contents(original_, 1));
}

TEST_F(ApplyRedactionFile, NoPreviewPrivateCopyTagTextOrRemovedAnnotationRemains) {
    const nlohmann::json objects = qpdf_objects(saved_);
    // In qpdf's JSON a reference is a string such as 5 0 R, and its object is filed under obj:5 0
    // R. Values written in place come back as they are, so callers need not know which form the
    // file uses.
    const auto value = [&](const nlohmann::json& ref) {
        return ref.is_string() ? objects["obj:" + ref.get<std::string>()]["value"] : ref;
    };
    // The walk starts at the trailer because qpdf may renumber objects when it writes, so the
    // numbers used in redaction_file cannot be relied on.
    const nlohmann::json catalog = value(objects["trailer"]["value"]["/Root"]);
    const nlohmann::json tree = value(catalog["/Pages"]);
    const nlohmann::json first = value(tree["/Kids"][0]);
    const nlohmann::json second = value(tree["/Kids"][1]);
    EXPECT_FALSE(first.contains("/Thumb"));
    EXPECT_FALSE(first.contains("/PieceInfo"));
    // All ten entries go: five marks, link, comment, pop-up, reply and widget.
    EXPECT_FALSE(first.contains("/Annots")) << first.dump();
    // Page 2 listed only the second widget of the removed field. An empty array is as good as no
    // key.
    EXPECT_TRUE(!second.contains("/Annots") || second["/Annots"].empty()) << second.dump();
    EXPECT_TRUE(value(catalog["/AcroForm"])["/Fields"].empty());

    // The span lost its replacement text, the link element its reference.
    for (const auto& [key, object] : objects.items()) {
        // Stream objects have no value entry in this JSON, and the calls to value() below throw on
        // anything but an object.
        if (!object.contains("value") || !object["value"].is_object()) continue;
        const nlohmann::json& dict = object["value"];
        EXPECT_FALSE(dict.contains("/ActualText")) << key;
        EXPECT_NE(dict.value("/Type", ""), "/OBJR") << key;
        EXPECT_NE(dict.value("/Subtype", ""), "/Link") << key;
        EXPECT_NE(dict.value("/Subtype", ""), "/Redact") << key;
    }
}

TEST_F(ApplyRedactionFile, NoRemovedTextIsLeftInTheFile) {
    // Compressed content and object streams would hide text from a plain search, so qpdf first
    // writes everything unpacked.
    cos::Bytes expanded =
        cos::testing::qpdf_transform(saved_, "--qdf --object-streams=disable --decode-level=all");
    ASSERT_FALSE(expanded.empty());
    std::string text = cos::testing::text_of(expanded);
    // The lambda takes unsigned char because tolower is undefined for negative values. In lower
    // case one search covers both Secret alpha and secretbox.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // Shows that page text can be read in the unpacked file, without which finding no secret would
    // prove nothing.
    EXPECT_NE(text.find("public text"), std::string::npos);
    // Page 2 still draws the shared form whole.
    EXPECT_NE(text.find("shared words"), std::string::npos);
}

}  // namespace
}  // namespace ts::redact

// A qpdf-written file whose three pages share an image and a form with text
// through resources inherited from the root: page 1 is redacted the way
// two marks, saved, and read back by qpdf and MuPDF.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "redact/apply_redactions.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/testing/xfa_removal.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::redact {
namespace {

// The page draws the image 200 points wide, so a pixel covers 10 × 10 points.
constexpr int kSide = 20;                        // image pixels
// The image spans 100..300 by 400..600 on the page, so this mark covers 10 × 10 of its pixels.
const cos::Rect kImageMark{100, 400, 200, 500};  // the image's lower-left quarter
const cos::Rect kTextMark{90, 190, 420, 230};    // the form's text

// Red tells the rows apart and green the columns, so a flipped or shifted image would not pass.
// The values run from 40 to 230 with blue at 200: they fit a byte and are never 0, the value of a
// blanked sample.
cos::Bytes image_samples() {
    cos::Bytes rgb;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            rgb.push_back(static_cast<std::uint8_t>(40 + row * 10));
            rgb.push_back(static_cast<std::uint8_t>(40 + column * 10));
            rgb.push_back(200);
        }
    }
    return rgb;
}

cos::Bytes shared_file() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // Resources and MediaBox stand only here, on the root of the page tree, and all three pages
    // inherit them. Redacting page 1 must therefore give it resources of its own and not edit
    // these.
    pdf.object(2,
               "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 612 792] "
               "/Resources << /XObject << /Im1 10 0 R /Fm1 11 0 R >> /Font << /F1 12 0 R >> >> >>");
    // Only this page carries the marks, though it shares its content stream with the other two.
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Annots [13 0 R 14 0 R] >>");
    for (std::uint32_t page = 4; page <= 5; ++page) {
        pdf.object(page, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>");
    }
    pdf.stream(6, "", "q 200 0 0 200 100 400 cm /Im1 Do Q /Fm1 Do");
    const cos::Bytes samples = image_samples();
    // Compressed here and added as raw bytes, since the dictionary below already declares
    // FlateDecode.
    const cos::Stream image = cos::new_flate_stream({}, samples);
    const auto raw = image.raw_bytes();
    pdf.stream(10,
               "/Type /XObject /Subtype /Image /Width 20 /Height 20 /ColorSpace /DeviceRGB "
               "/BitsPerComponent 8 /Filter /FlateDecode",
               std::string(raw.begin(), raw.end()));
    pdf.stream(11, "/Type /XObject /Subtype /Form /BBox [0 0 612 792]",
               "BT /F1 24 Tf 100 200 Td (Secret form text) Tj ET");
    pdf.object(12, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (const auto& [number, mark] : {std::pair{13u, kImageMark}, std::pair{14u, kTextMark}}) {
        pdf.object(number, fmt::format("<< /Type /Annot /Subtype /Redact /Rect [{} {} {} {}] >>",
                                       mark.x0, mark.y0, mark.x1, mark.y1));
    }
    // Size is one more than the highest object number, 14.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 15 /Root 1 0 R"));
    const std::string& text = pdf.str();
    // qpdf may number the objects anew when it writes, so the test looks things up by following
    // references and not by the numbers used above.
    return cos::testing::qpdf_transform(cos::Bytes(text.begin(), text.end()), "");
}

// Joins the characters of all text lines on one page, counted from 0, with nothing between lines.
// Each code point is cut to a char, which is enough for the ASCII text looked for here.
std::string xobject_page_text(const cos::Bytes& file, int index) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // MuPDF reads straight from this memory without copying it, so the file's bytes must outlive
    // the document.
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    // The document holds its own reference to the stream, so this one can go at once.
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, index);
    fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, nullptr);
    std::string out;
    for (fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next)
                out += static_cast<char>(ch->c);
        }
    }
    // The context goes last, because the other drops still need it.
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, page);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return out;
}

// The image the saved page 1 draws instead of the shared one.
cos::Bytes first_page_image(const cos::Document& document) {
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    const cos::Dictionary xobjects = resolve_subdictionary(
        document, *resolved_dictionary(document, *dict_get(page.dict, "Resources")), "XObject");
    // The shared name must be gone from page 1, or the unredacted image would still be reachable
    // from it.
    EXPECT_FALSE(dict_contains(xobjects, "Im1"));
    const cos::Object* image = dict_get(xobjects, "TSRedacted1");
    EXPECT_NE(image, nullptr);
    if (image == nullptr) return {};
    const cos::SharedObject stream = cos::resolve_object(document, *image);
    return *cos::decode_stream(*stream->as_stream(), cos::kFullDecodeLimit);
}

TEST(RedactXObjectFiles, OnlyTheRedactedPageChanges) {
    const cos::Bytes original = shared_file();
    ASSERT_FALSE(original.empty());
    cos::Document document = cos::testing::open_pdf(original);
    const auto report = apply_redactions(document, std::nullopt, testing::xfa_removal());
    ASSERT_TRUE(report.has_value()) << redaction_error_text(report.error());
    // The image and the form are each used by three pages but count once, for the marked page.
    EXPECT_EQ(report->images_redacted, 1u);
    EXPECT_EQ(report->forms_rewritten, 1u);
    const auto saved = cos::save_document(document, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_QPDF_ACCEPTS(*saved);

    // Pages 2 and 3 look exactly as before; page 1 lost its text.
    render::fixtures::MupdfReference before(original);
    render::fixtures::MupdfReference after(*saved);
    // Indexes count from 0, so these are the second and third pages.
    for (const int index : {1, 2}) {
        const auto a = before.render(index, 1.0f);
        const auto b = after.render(index, 1.0f);
        EXPECT_EQ(a.rgb, b.rgb) << "page " << index + 1;
        EXPECT_NE(xobject_page_text(*saved, index).find("Secret form text"), std::string::npos);
    }
    // The shorter word also catches a form that lost only part of its text. Finding it in the
    // original, below, shows that the extraction works, so its absence here means something.
    EXPECT_EQ(xobject_page_text(*saved, 0).find("Secret"), std::string::npos);
    EXPECT_NE(xobject_page_text(original, 0).find("Secret"), std::string::npos);

    // The new image is the old one with the covered quarter blanked.
    cos::Document reread = cos::testing::open_pdf(*saved);
    // Read from the saved bytes and not from the document in memory, so the check covers what was
    // really written.
    const cos::Bytes redacted = first_page_image(reread);
    const cos::Bytes samples = image_samples();
    ASSERT_EQ(redacted.size(), samples.size());
    std::size_t blank = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            // Three bytes per pixel, row by row: row 10, column 0 starts at (10 * 20 + 0) * 3 =
            // 600.
            const std::size_t at = static_cast<std::size_t>(row * kSide + column) * 3;
            // Image rows run from the top down while page coordinates run upward, so the
            // lower-left quarter is rows 10 to 19 and columns 0 to 9.
            const bool covered = row >= kSide / 2 && column < kSide / 2;
            for (std::size_t c = 0; c < 3; ++c) {
                EXPECT_EQ(redacted[at + c], covered ? 0 : samples[at + c]) << row << "," << column;
            }
            blank += covered;
        }
    }
    // 10 rows of 10 columns, which confirms that the loop did compare a covered part.
    EXPECT_EQ(blank, 100u);

    // The root's resources keep the shared image for pages 2 and 3.
    cos::testing::TempFile file(*saved);
    const auto json =
        cos::testing::run_command("qpdf --json=2 --json-key=qpdf " + file.path().string());
    ASSERT_EQ(json.exit_code, 0) << json.output;
    // In qpdf's JSON version 2 the second element of the "qpdf" array holds the objects, keyed
    // "obj:" plus the reference, and the trailer.
    const nlohmann::json objects = nlohmann::json::parse(json.output)["qpdf"][1];
    const auto value = [&](const std::string& ref) { return objects["obj:" + ref]["value"]; };
    const nlohmann::json catalog = value(objects["trailer"]["value"]["/Root"].get<std::string>());
    const nlohmann::json tree = value(catalog["/Pages"].get<std::string>());
    nlohmann::json resources = tree["/Resources"];
    // An indirect entry appears as a string such as "10 0 R" and a direct one as an object; either
    // form may have been written, so both are accepted here and for XObject.
    if (resources.is_string()) resources = value(resources.get<std::string>());
    nlohmann::json xobjects = resources["/XObject"];
    if (xobjects.is_string()) xobjects = value(xobjects.get<std::string>());
    EXPECT_TRUE(xobjects.contains("/Im1")) << resources.dump();
    EXPECT_TRUE(xobjects.contains("/Fm1")) << resources.dump();
}

}  // namespace
}  // namespace ts::redact

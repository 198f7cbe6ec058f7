// A file that holds all nine kinds of hidden information: Info and XMP, an
// attached file and a file-attachment note, comments with pop-ups, a form
// whose widget has no appearance yet, text drawn invisibly and outside the
// crop box, a layer hidden by default beside content whose membership
// dictionary depends on it, bookmarks, a link, an opening script, page
// actions, private data and tags that refer to the link. It is counted,
// sanitized, saved and read back by qpdf and MuPDF.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "forms/field_regeneration.hpp"
#include "redact/hidden_inventory.hpp"
#include "redact/sanitize.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::redact {
namespace {

using Kind = HiddenInfoKind;

constexpr int kHeight = 792;
constexpr int kFieldX0 = 300, kFieldY0 = 400, kFieldX1 = 450, kFieldY1 = 430;

cos::Bytes hidden_information_file() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R /Outlines 60 0 R /PageMode "
               "/UseOutlines /OpenAction << /S /JavaScript /JS (app.alert(1)) >> /Names << "
               "/EmbeddedFiles << /Names [(notes.txt) 50 0 R] >> /JavaScript << /Names [(init) "
               "<< /S /JavaScript /JS (1) >>] >> >> /AF [50 0 R] /AcroForm << /Fields [30 0 R] /DA "
               "(/Helv 12 Tf 0 g) /DR << /Font << /Helv 11 0 R >> >> >> /OCProperties << /OCGs "
               "[40 0 R] /D << /OFF [40 0 R] /Order [40 0 R] >> >> /StructTreeRoot 70 0 R "
               "/MarkInfo << /Marked true >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 800 792] /CropBox [0 0 612 792] "
               "/Resources << /Font << /F1 10 0 R >> /Properties << /L 40 0 R /M 41 0 R >> >> "
               "/Contents 4 0 R /Annots [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R 31 0 R] /AA "
               "<< /O << /S /JavaScript /JS (2) >> >> /PieceInfo << /Other << /Private (x) >> >> "
               "/StructParents 0 >>");
    pdf.stream(4, "",
               "BT /F1 14 Tf 72 700 Td (Visible words) Tj ET\n"
               "q BT /F1 14 Tf 3 Tr 72 650 Td (Hidden) Tj ET Q\n"
               "BT /F1 14 Tf 650 650 Td (Outside) Tj ET\n"
               "/OC /L BDC BT /F1 14 Tf 72 600 Td (Layer) Tj ET EMC\n"
               "/OC /M BDC BT /F1 14 Tf 72 550 Td (Member) Tj ET EMC");
    pdf.stream(5, "/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
    pdf.object(7, "<< /Title (Plans) /Author (Someone) >>");
    pdf.object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.object(20,
               "<< /Type /Annot /Subtype /Text /Rect [500 700 520 720] /Contents (note) /Popup 21 "
               "0 R >>");
    pdf.object(21, "<< /Type /Annot /Subtype /Popup /Rect [520 600 600 700] /Parent 20 0 R >>");
    pdf.object(22,
               "<< /Type /Annot /Subtype /Highlight /Rect [72 695 180 715] /QuadPoints [72 715 180 "
               "715 72 695 180 695] /Popup 23 0 R >>");
    pdf.object(23, "<< /Type /Annot /Subtype /Popup /Rect [520 500 600 600] /Parent 22 0 R >>");
    pdf.object(24,
               "<< /Type /Annot /Subtype /FileAttachment /Rect [500 100 520 120] /FS 50 0 R >>");
    pdf.object(25,
               "<< /Type /Annot /Subtype /Link /Rect [72 300 200 320] /A << /S /URI /URI "
               "(https://example.com) >> /StructParent 1 >>");
    pdf.object(30, "<< /FT /Tx /T (name) /V (Filled) /DA (/Helv 12 Tf 0 g) /Kids [31 0 R] >>");
    pdf.object(31, fmt::format("<< /Type /Annot /Subtype /Widget /Parent 30 0 R /Rect [{} {} {} "
                               "{}] /F 4 >>",
                               kFieldX0, kFieldY0, kFieldX1, kFieldY1));
    pdf.object(40, "<< /Type /OCG /Name (Draft) >>");
    // Shown exactly while the draft layer is off.
    pdf.object(41, "<< /Type /OCMD /OCGs [40 0 R] /P /AllOff >>");
    pdf.object(50,
               "<< /Type /Filespec /F (notes.txt) /EF << /F 51 0 R >> /AFRelationship /Data >>");
    pdf.stream(51, "/Type /EmbeddedFile", "attached notes");
    pdf.object(60, "<< /Type /Outlines /First 61 0 R /Last 62 0 R /Count 2 >>");
    pdf.object(61, "<< /Title (One) /Parent 60 0 R /Next 62 0 R /Dest [3 0 R /Fit] >>");
    pdf.object(62, "<< /Title (Two) /Parent 60 0 R /Prev 61 0 R /Dest [3 0 R /Fit] >>");
    pdf.object(70, "<< /Type /StructTreeRoot /K 71 0 R /ParentTree 73 0 R >>");
    pdf.object(71, "<< /Type /StructElem /S /Document /P 70 0 R /K [72 0 R] >>");
    pdf.object(72,
               "<< /Type /StructElem /S /Link /P 71 0 R /Pg 3 0 R /Alt (a link) /K << /Type /OBJR "
               "/Obj 25 0 R >> >>");
    pdf.object(73, "<< /Nums [1 72 0 R] >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 74 /Root 1 0 R /Info 7 0 R"));
    return cos::testing::bytes_of(pdf.str());
}

std::string mupdf_text(const cos::Bytes& file) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    fz_drop_stream(ctx, stream);
    fz_page* page = fz_load_page(ctx, &doc->super, 0);
    fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, nullptr);
    std::string out;
    for (fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
                out += static_cast<char>(ch->c);
            }
            out += '\n';
        }
    }
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, page);
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return out;
}

// The field's box as MuPDF draws the whole page at one pixel a point.
std::vector<std::uint8_t> field_pixels(const cos::Bytes& file) {
    render::fixtures::MupdfReference mupdf(file);
    const render::fixtures::ReferenceRaster raster = mupdf.render(0, 1.0f);
    std::vector<std::uint8_t> pixels;
    for (int row = kHeight - kFieldY1; row < kHeight - kFieldY0; ++row) {
        const std::size_t at = (static_cast<std::size_t>(row) * raster.width + kFieldX0) * 3;
        pixels.insert(pixels.end(), raster.rgb.begin() + at,
                      raster.rgb.begin() + at + (kFieldX1 - kFieldX0) * 3);
    }
    return pixels;
}

nlohmann::json qpdf_objects(const cos::Bytes& file) {
    cos::testing::TempFile temp(file);
    const auto json =
        cos::testing::run_command("qpdf --json=2 --json-key=qpdf " + temp.path().string());
    EXPECT_EQ(json.exit_code, 0) << json.output;
    return nlohmann::json::parse(json.output)["qpdf"][1];
}

class SanitizedFile : public ::testing::Test {
  protected:
    void SetUp() override {
        original_ = hidden_information_file();
        cos::Document document = cos::testing::open_pdf(original_);
        inventory_ = find_hidden_information(document);
        EXPECT_EQ(find_hidden_information(document), inventory_);
        EXPECT_TRUE(document.changed_objects.empty());
        EXPECT_TRUE(cos::dict_contains(document.trailer, "Info"));

        // What the field shows once it has an appearance, for comparison.
        cos::Document shown = cos::testing::open_pdf(original_);
        ASSERT_TRUE(forms::regenerate_field_appearance(shown, "name").has_value());
        auto with_appearance = cos::save_document(shown, {});
        ASSERT_TRUE(with_appearance.has_value());
        with_appearance_ = std::move(*with_appearance);

        auto sanitized = sanitize_all_kinds(document);
        ASSERT_TRUE(sanitized.has_value()) << redaction_error_text(sanitized.error());
        result_ = *sanitized;
        EXPECT_TRUE(document.rewrite_required);
        auto saved = cos::save_document(document, {});
        ASSERT_TRUE(saved.has_value());
        saved_ = std::move(*saved);
    }

    cos::Bytes original_;
    cos::Bytes with_appearance_;
    cos::Bytes saved_;
    std::vector<HiddenInfoCount> inventory_;
    std::vector<HiddenInfoCount> result_;
};

TEST_F(SanitizedFile, TheInventoryCountsAllNineKinds) {
    const std::vector<HiddenInfoCount> expected = {
        {Kind::Metadata, 3},            // two Info entries and the XMP
        {Kind::FileAttachments, 2},     // the attached file and the note
        {Kind::CommentsAndMarkups, 2},  // the note and the highlight
        {Kind::FormFields, 1},
        {Kind::HiddenText, 13},   // "Hidden" and "Outside"
        {Kind::HiddenLayers, 2},  // the draft group and its section
        {Kind::Bookmarks, 2},
        {Kind::LinksActionsJavaScripts, 4},  // link, open action, page actions, script
        {Kind::PrivateData, 1},
    };
    EXPECT_EQ(inventory_, expected);
    EXPECT_EQ(result_, expected);
}

TEST_F(SanitizedFile, QpdfAcceptsItAndFindsNoneOfTheHiddenKeys) {
    EXPECT_QPDF_ACCEPTS(saved_);
    const nlohmann::json objects = qpdf_objects(saved_);
    EXPECT_FALSE(objects["trailer"]["value"].contains("/Info"));
    std::size_t groups_listed = 0;
    for (const auto& [key, object] : objects.items()) {
        const nlohmann::json& value =
            object.contains("stream") ? object["stream"]["dict"] : object["value"];
        if (!value.is_object()) continue;
        for (std::string_view hidden :
             {"/Metadata", "/EmbeddedFiles", "/AF", "/AcroForm", "/Outlines", "/OpenAction", "/AA",
              "/JavaScript", "/PieceInfo", "/Annots"}) {
            EXPECT_FALSE(value.contains(std::string(hidden))) << key << " " << hidden;
        }
        for (std::string_view gone :
             {"/Text", "/Highlight", "/Popup", "/FileAttachment", "/Link", "/Widget"}) {
            EXPECT_NE(value.value("/Subtype", ""), gone) << key;
        }
        EXPECT_NE(value.value("/Type", ""), "/OBJR") << key;
        if (value.contains("/OCProperties")) {
            // Kept: the membership dictionary's content still depends on it.
            EXPECT_EQ(value["/OCProperties"]["/OCGs"].size(), 1u);
            ++groups_listed;
        }
    }
    EXPECT_EQ(groups_listed, 1u);
}

TEST_F(SanitizedFile, MupdfReadsTheVisibleTextOnly) {
    const std::string before = mupdf_text(original_);
    ASSERT_NE(before.find("Hidden"), std::string::npos);
    ASSERT_NE(before.find("Outside"), std::string::npos);
    const std::string after = mupdf_text(saved_);
    for (std::string_view gone : {"Hidden", "Outside", "Layer"}) {
        EXPECT_EQ(after.find(gone), std::string::npos) << gone << "\n" << after;
    }
    for (std::string_view kept : {"Visible words", "Member", "Filled"}) {
        EXPECT_NE(after.find(kept), std::string::npos) << kept << "\n" << after;
    }
}

TEST_F(SanitizedFile, MupdfDrawsTheFlattenedFieldAsItsAppearanceShowedIt) {
    const std::vector<std::uint8_t> before = field_pixels(with_appearance_);
    EXPECT_TRUE(std::ranges::any_of(before, [](std::uint8_t v) { return v < 128; }));
    EXPECT_EQ(field_pixels(saved_), before);
}

}  // namespace
}  // namespace ts::redact

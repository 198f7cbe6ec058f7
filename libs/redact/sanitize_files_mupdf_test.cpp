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
#include "cos/testing/save_oracle.hpp"
#include "forms/field_regeneration.hpp"
#include "redact/hidden_inventory.hpp"
#include "redact/sanitize.hpp"
#include "redact/testing/hidden_information_file.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::redact {
namespace {

using testing::hidden_information_file;
using testing::kFieldX0;
using testing::kFieldX1;
using testing::kFieldY0;
using testing::kFieldY1;
using testing::kHeight;
using testing::qpdf_objects;

using Kind = HiddenInfoKind;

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

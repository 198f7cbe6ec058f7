/*
 * Runs write_xfa_layout on small in-memory documents and reads the stored objects back to check
 * what it wrote. A test builds its objects from PDF source, calls the writer, follows the trailer
 * through the catalog to the page tree or AcroForm, and compares entries, often as serialized
 * text. Several tests also save the document and have qpdf accept it, and one has mutool draw the
 * page to see its visible size.
 */
#include "xfa/page_writer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/full_save.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/testing/save_oracle.hpp"
#include "xfa/testing/xfa_documents.hpp"

namespace ts::xfa {
namespace {

using testing::form_document;
using testing::open_objects;

// The pages keep LaidOutPage's default size, which the mutool test below sees as 612 by 792. Their
// one text makes no fields.
std::vector<LaidOutPage> writer_pages(std::size_t count) {
    std::vector<LaidOutPage> pages(count);
    for (LaidOutPage& page : pages)
        page.items.push_back(page_item::Text{
            "Hello", 12, {}, StandardFamily::Helvetica, false, false, 36, 50, "Helvetica"});
    return pages;
}

// A missing object or one that is not a dictionary reads as empty, so a wrong number shows up as a
// failed comparison.
cos::Dictionary writer_dict(const cos::Document& document, std::uint32_t number) {
    return cos::dictionary_copy(*cos::get_object(document, number)).value_or(cos::Dictionary{});
}

cos::Dictionary writer_catalog(const cos::Document& document) {
    return writer_dict(document, cos::trailer_root_ref(document.trailer)->number);
}

// Needs a document with an AcroForm, direct or by reference: the entry is dereferenced unchecked,
// and value() throws if it is not a dictionary.
cos::Dictionary writer_acroform(const cos::Document& document) {
    const cos::Dictionary catalog = writer_catalog(document);
    return cos::dictionary_copy(*cos::resolve_object(document, *cos::dict_get(catalog, "AcroForm")))
        .value();
}

// An absent key gives an empty string, so comparing with "" asserts that an entry is gone.
std::string writer_entry(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    return value != nullptr ? cos::testing::written(*value) : "";
}

// A failed save is reported but does not stop the test; the caller then gets empty bytes.
cos::Bytes writer_saved(const cos::Document& document) {
    auto bytes = cos::save_document(document, cos::SaveOptions{});
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::move(*bytes) : cos::Bytes{};
}

TEST(WriteXfaLayout, ADocumentWithoutAcroFormGetsACompleteOne) {
    cos::Document document = open_objects({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                           {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                           {3, "<< /Type /Page /Parent 2 0 R >>"}});
    auto info = write_xfa_layout(document, writer_pages(1));
    ASSERT_TRUE(info.has_value()) << info.error().message();
    EXPECT_EQ(info->pages, 1u);
    EXPECT_EQ(info->fields, 0u);
    EXPECT_TRUE(info->warnings.empty());
    const cos::Dictionary catalog = writer_catalog(document);
    const cos::Dictionary* form = cos::dict_get(catalog, "AcroForm")->as_dict();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(writer_entry(*form, "Fields"), "[]");
    EXPECT_EQ(writer_entry(*form, "DA"), "(/Helv 0 Tf 0 g)");
    EXPECT_EQ(writer_entry(*form, "TSXfaLayout"), "<</Pages 1/Fields 0/Warnings []>>");
    const cos::Dictionary* fonts =
        cos::dict_get(*cos::dict_get(*form, "DR")->as_dict(), "Font")->as_dict();
    std::vector<std::string> names;
    for (const cos::DictEntry& entry : fonts->entries) names.push_back(entry.key);
    // The document brings no fonts of its own, so the order is that of kFormFonts with ZaDb last.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Helv", "HeBo", "HeOb", "HeBO", "Cour", "CoBo", "CoOb",
                                        "CoBO", "TiRo", "TiBo", "TiIt", "TiBI", "ZaDb"}));
    EXPECT_EQ(
        writer_entry(*fonts, "TiBI"),
        "<</Type /Font/Subtype /Type1/BaseFont /Times-BoldItalic/Encoding /WinAnsiEncoding>>");
    EXPECT_EQ(writer_entry(*fonts, "ZaDb"),
              "<</Type /Font/Subtype /Type1/BaseFont /ZapfDingbats>>");
    EXPECT_QPDF_ACCEPTS(writer_saved(document));
}

// A tree written directly in the catalog has no object number for pages to use as Parent, so it
// cannot be kept. With object 1 the only one, the new root becomes 2 and the page 3.
TEST(WriteXfaLayout, ADirectPageTreeBecomesANewIndirectRoot) {
    cos::Document document =
        open_objects({{1, "<< /Type /Catalog /Pages << /Type /Pages /Kids [] /Count 0 >> >>"}});
    ASSERT_TRUE(write_xfa_layout(document, writer_pages(1)).has_value());
    const cos::Dictionary catalog = writer_catalog(document);
    const cos::Reference* root = cos::dict_get(catalog, "Pages")->as_ref();
    ASSERT_NE(root, nullptr);
    // The root is numbered first, before the page.
    EXPECT_EQ(root->number, 2u);
    const cos::Dictionary tree = writer_dict(document, root->number);
    EXPECT_EQ(writer_entry(tree, "Kids"), "[3 0 R]");
    EXPECT_EQ(writer_entry(tree, "Count"), "1");
    EXPECT_EQ(writer_entry(writer_dict(document, 3), "Parent"), "2 0 R");
    EXPECT_QPDF_ACCEPTS(writer_saved(document));
}

TEST(WriteXfaLayout, TwoPagesWhereTenWere) {
    std::map<std::uint32_t, std::string> objects{{1, "<< /Type /Catalog /Pages 2 0 R >>"}};
    std::string kids;
    // Objects 3 to 12 are the ten old pages; object 2 is their root and carries a Parent that has
    // to go.
    for (std::uint32_t i = 3; i < 13; ++i) {
        objects[i] = "<< /Type /Page /Parent 2 0 R >>";
        kids += fmt::format("{} 0 R ", i);
    }
    objects[2] = fmt::format(
        "<< /Type /Pages /Kids [{}] /Count 10 /MediaBox [0 0 300 300] /Parent 1 0 R >>", kids);
    cos::Document document = open_objects(objects);
    ASSERT_TRUE(write_xfa_layout(document, writer_pages(2)).has_value());
    const cos::Dictionary tree = writer_dict(document, 2);
    EXPECT_EQ(cos::dict_get(tree, "Kids")->as_array()->size(), 2u);
    EXPECT_EQ(writer_entry(tree, "Count"), "2");
    EXPECT_EQ(writer_entry(tree, "Parent"), "");
    // MediaBox stays on the root, unlike Parent, because the new pages override it with their own.
    EXPECT_EQ(writer_entry(tree, "MediaBox"), "[0 0 300 300]");
}

TEST(WriteXfaLayout, ExistingResourcesAndAppearanceStay) {
    cos::Document document =
        form_document("", "/Fields [9 0 R] /DA (/TiRo 9 Tf 0 g) /DR 5 0 R",
                      {{5, "<< /Font 6 0 R >>"},
                       {6, "<< /Helv << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>"},
                       {9, "<< /T (own) /FT /Tx >>"}});
    // Taken before the write, so the comparison below shows that DR and its fonts are copied into
    // the AcroForm while objects 5 and 6 stay unedited.
    const std::string stored_dr = cos::testing::written(*cos::get_object(document, 5));
    const std::string stored_font = cos::testing::written(*cos::get_object(document, 6));
    std::vector<LaidOutPage> pages = writer_pages(1);
    auto box = std::make_unique<FieldBox>();
    box->name = "Name";
    box->som_path = "form1[0].Name[0]";
    pages[0].items.push_back(page_item::Field{std::move(box)});
    auto info = write_xfa_layout(document, pages);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->fields, 1u);

    EXPECT_EQ(cos::testing::written(*cos::get_object(document, 5)), stored_dr);
    EXPECT_EQ(cos::testing::written(*cos::get_object(document, 6)), stored_font);
    const cos::Dictionary form = writer_acroform(document);
    EXPECT_EQ(writer_entry(form, "DA"), "(/TiRo 9 Tf 0 g)");
    const cos::Dictionary* fonts =
        cos::dict_get(*cos::dict_get(form, "DR")->as_dict(), "Font")->as_dict();
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->entries[0].key, "Helv");
    EXPECT_EQ(writer_entry(*fonts, "Helv"), "<</Type /Font/Subtype /Type1/BaseFont /Courier>>");
    // Twelve text fonts plus ZaDb make 13; the stored Helv fills one of those names and is not
    // added twice.
    EXPECT_EQ(fonts->entries.size(), 13u);
    const cos::Array* fields = cos::dict_get(form, "Fields")->as_array();
    ASSERT_EQ(fields->size(), 2u);
    // The document's own field 9 comes before the new one.
    EXPECT_EQ((*fields)[0].as_ref()->number, 9u);
    EXPECT_EQ(writer_entry(form, "TSXfaLayout"), "<</Pages 1/Fields 1/Warnings []>>");
    // The AcroForm is an object of its own and the root was there: the
    // catalog is not stored again.
    const auto changed = cos::changed_object_numbers(document);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), 1u), 0);
    EXPECT_QPDF_ACCEPTS(writer_saved(document));
}

// Object 30 does not exist. The writer starts from an empty form and stores it as object 30, so
// the catalog's reference resolves without being changed.
TEST(WriteXfaLayout, AnAcroFormReferenceToNothingIsFilledInPlace) {
    cos::Document document =
        open_objects({{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 30 0 R >>"},
                      {2, "<< /Type /Pages /Kids [] /Count 0 >>"}});
    ASSERT_TRUE(write_xfa_layout(document, writer_pages(1)).has_value());
    EXPECT_EQ(writer_entry(writer_catalog(document), "AcroForm"), "30 0 R");
    EXPECT_TRUE(cos::dict_contains(writer_dict(document, 30), "TSXfaLayout"));
}

TEST(WriteXfaLayout, RadioGroupsGetTheirKidsAndChosenState) {
    cos::Document document = form_document("", "/Fields []");
    std::vector<LaidOutPage> pages = writer_pages(1);
    for (const char* on : {"a", "b"}) {
        auto box = std::make_unique<FieldBox>();
        box->kind = field_kind::Radio{"G", on, false};
        box->som_path = fmt::format("form1[0].G[0].{}[0]", on);
        // The value equals this button's on state, which makes b the chosen button of group G.
        if (std::string_view(on) == "b") box->value = "b";
        pages[0].items.push_back(page_item::Field{std::move(box)});
    }
    auto info = write_xfa_layout(document, pages);
    ASSERT_TRUE(info.has_value());
    // Two buttons in one group count as one field: the parent alone stands in Fields, and the
    // buttons are its Kids.
    EXPECT_EQ(info->fields, 1u);
    const cos::Dictionary form = writer_acroform(document);
    const cos::Array* fields = cos::dict_get(form, "Fields")->as_array();
    ASSERT_EQ(fields->size(), 1u);
    const cos::Dictionary parent = writer_dict(document, (*fields)[0].as_ref()->number);
    EXPECT_EQ(writer_entry(parent, "V"), "/b");
    EXPECT_EQ(cos::dict_get(parent, "Kids")->as_array()->size(), 2u);
    const cos::Dictionary tree = writer_dict(document, 2);
    const cos::Dictionary page =
        writer_dict(document, cos::dict_get(tree, "Kids")->as_array()->at(0).as_ref()->number);
    // The page has no other widgets, so its Annots list the same two references in the same order
    // as the parent's Kids.
    EXPECT_EQ(writer_entry(page, "Annots"), writer_entry(parent, "Kids"));
    EXPECT_QPDF_ACCEPTS(writer_saved(document));
}

TEST(WriteXfaLayout, ACatalogItCannotFindIsRefused) {
    // The first Root is a direct dictionary where a reference is needed; the second points to
    // object 40, which does not exist.
    const std::pair<cos::Object, std::string> cases[] = {
        {cos::Object(cos::Dictionary{}), "the document has no catalog"},
        {cos::Object(cos::Reference{40, 0}), "the catalog is not a dictionary"},
    };
    for (const auto& [root, text] : cases) {
        SCOPED_TRACE(text);
        cos::Document document = open_objects({{1, "<< /Type /Catalog >>"}});
        cos::dict_set(document.trailer, "Root", cos::clone_object(root));
        auto info = write_xfa_layout(document, writer_pages(1));
        ASSERT_FALSE(info.has_value());
        EXPECT_EQ(info.error().message(), "the XFA template could not be read: " + text);
        // Both refusals come before the first write to the document.
        EXPECT_TRUE(cos::changed_object_numbers(document).empty());
    }
}

// mutool's picture of the first page: its width and height in pixels.
std::pair<int, int> drawn_png_size(const cos::Bytes& pdf) {
    cos::testing::TempFile in(pdf);
    cos::testing::TempFile out(cos::Bytes{});
    // At 72 dpi one pixel is one PDF point, so the picture's size can be compared with a page box.
    const auto run = cos::testing::run_command(fmt::format(
        "mutool draw -q -F png -r 72 -o {} {} 1", out.path().string(), in.path().string()));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const cos::Bytes png = out.read();
    // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // so width is at 16, height at 20, and 24 bytes are needed. Both are big-endian: 612 is stored
    // as 0, 0, 2, 100, since 2 * 256 + 100 = 612.
    if (png.size() < 24) return {0, 0};
    const auto be32 = [&](std::size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    return {be32(16), be32(20)};
}

// If the new page inherited these entries, it would be drawn as the 100 by 50 crop turned by 90
// degrees, 50 by 100 pixels. The old page's 200 by 200 box goes with that page.
TEST(WriteXfaLayout, APlaceholderCropOrTurnDoesNotReachTheNewPages) {
    cos::Document document = open_objects(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Rotate 90 /CropBox [0 0 100 50] >>"},
         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"}});
    ASSERT_TRUE(write_xfa_layout(document, writer_pages(1)).has_value());
    const cos::Dictionary tree = writer_dict(document, 2);
    EXPECT_FALSE(cos::dict_contains(tree, "Rotate"));
    EXPECT_FALSE(cos::dict_contains(tree, "CropBox"));
    EXPECT_EQ(drawn_png_size(writer_saved(document)), std::make_pair(612, 792));
}

}  // namespace
}  // namespace ts::xfa

/*
 * Checks which fonts a page lists for editing and what loading a font file does to the page. Most
 * documents come from inherited_resources_page, whose object numbers the tests use directly, and
 * own_fonts shows what the page itself holds after a load. The saved file is checked with qpdf,
 * its text is read back with MuPDF, and a refused font is shown to leave the saved output as it
 * was. Tests that need DejaVu Sans are skipped when the font is not installed.
 */
#include "edit/page_fonts.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/content_writer.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/source_font.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/font_test_support.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

const std::vector<std::uint8_t>& dejavu() {
    return fonts::testing::font_file(fonts::testing::kDejaVuSans);
}

// One page whose resources (a Helvetica F1) are inherited from the tree.
cos::Document inherited_resources_page(std::string_view content = "") {
    // The page is object 3 and its content stream object 4; the tests below read and replace them
    // by these numbers.
    return open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R >>",
        stream_body("", content),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    }));
}

// Reads /Resources from the page object alone, without inheritance. For the document above it is
// therefore empty until a font has been loaded.
cos::Dictionary own_fonts(const cos::Document& document) {
    const cos::Dictionary page = *cos::get_object(document, 3)->as_dict();
    const cos::Object* resources = cos::dict_get(page, "Resources");
    if (!resources || !resources->as_dict()) return {};
    return cos::resolve_dict(document, *cos::dict_get(*resources->as_dict(), "Font"))
        .value_or(cos::Dictionary{});
}

TEST(PageFonts, EmptyWithoutResourcesOrFonts) {
    // In the last case /Font is a number, which counts as having no fonts and is not an error.
    for (const char* entries : {"", "/Resources << >>", "/Resources << /Font 7 >>"}) {
        cos::Document document = testing::pages_document(1, "", entries);
        auto fonts = collect_page_fonts(document, 0);
        ASSERT_TRUE(fonts.has_value());
        EXPECT_TRUE(fonts->empty()) << entries;
    }
    cos::Document document = testing::pages_document(1);
    // Index 1 is past the only page; the message counts from 1 and so names page 2.
    auto missing = collect_page_fonts(document, 1);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "page 2 does not exist");
}

TEST(PageFonts, LoadedFontIsThePagesOwnAndEditable) {
    if (!std::filesystem::exists(fonts::testing::kDejaVuSans)) GTEST_SKIP() << "DejaVu missing";
    cos::Document document = inherited_resources_page();
    auto name = load_document_font(document, 0, dejavu());
    ASSERT_TRUE(name.has_value()) << name.error().message();

    const cos::Dictionary fonts = own_fonts(document);
    // F1 was inherited from the page tree. Finding it here shows that the inherited fonts were
    // copied into the page's own resources and not hidden by them.
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts.entries[0].key, "F1");
    EXPECT_EQ(fonts.entries[1].key, *name);
    EXPECT_EQ(cos::testing::qpdf_check(testing::saved_bytes(document)).exit_code, 0);

    auto listed = collect_page_fonts(document, 0);
    ASSERT_TRUE(listed.has_value());
    // The page has two fonts, but F1 is a plain Helvetica with no embedded program, so the loaded
    // font is the one listed.
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->at(0).name, *name);
    EXPECT_EQ(listed->at(0).base_name, "DejaVuSans");
    EXPECT_FALSE(listed->at(0).program.empty());
    EXPECT_TRUE(embedded_font_program_for_editing(document, fonts, *name).has_value());
}

TEST(PageFonts, RefusedFileChangesNothing) {
    cos::Document document = inherited_resources_page();
    // The whole saved output is compared, so even an unused font object left behind would show.
    const std::string before = testing::saved_text(document);
    const std::vector<std::uint8_t> junk(64, 0x41);
    auto refused = load_document_font(document, 0, junk);
    ASSERT_FALSE(refused.has_value());
    EXPECT_FALSE(refused.error().message().empty());
    EXPECT_EQ(testing::saved_text(document), before);

    // One byte over the largest size allowed for a font program.
    const std::vector<std::uint8_t> huge(fonts::kMaxFontProgramSize + 1, 0);
    EXPECT_FALSE(load_document_font(document, 0, huge).has_value());
    EXPECT_EQ(testing::saved_text(document), before);

    // Files the font checks refuse: their texts are passed on unchanged.
    for (const char* name : {"restricted_fstype.ttf", "variable.ttf", "collection.ttc"}) {
        const std::string path = std::string(TS_SOURCE_DIR) + "/fuzz/corpus/font_program/" + name;
        const std::vector<std::uint8_t> file = fonts::testing::read_file(path.c_str());
        ASSERT_FALSE(file.empty()) << path;
        auto loaded = load_document_font(document, 0, file);
        ASSERT_FALSE(loaded.has_value()) << name;
        // The expected text is taken from load_font_file itself, so the test holds when the
        // wording there changes.
        EXPECT_EQ(loaded.error().message(), fonts::load_font_file(file).error()) << name;
        EXPECT_EQ(testing::saved_text(document), before) << name;
    }
}

// Text written in the embedded font with the source-font writer reads back
// as the same text.
TEST(PageFonts, SourceFontTextReadsBackThroughMupdf) {
    if (!std::filesystem::exists(fonts::testing::kDejaVuSans)) GTEST_SKIP() << "DejaVu missing";
    cos::Document document = inherited_resources_page();
    auto name = load_document_font(document, 0, dejavu());
    ASSERT_TRUE(name.has_value());
    const cos::Dictionary fonts = own_fonts(document);
    const fonts::PdfFont font =
        fonts::load_pdf_font(document, *cos::resolve_dict(document, *cos::dict_get(fonts, *name)));
    // The 12 has to match the size that the Tf operation below sets.
    const TextSpacing spacing{12, space_advance(document, fonts, font), 0, 0};
    auto ops = source_font_text_ops(font, "Grüße aus Köln", spacing);
    ASSERT_TRUE(ops.has_value()) << ops.error().message();

    std::vector<content::Operation> page_ops;
    page_ops.push_back(content::new_operation("BT", {}));
    page_ops.push_back(
        content::new_operation("Tf", {cos::Object::name(*name), cos::Object::integer(12)}));
    page_ops.push_back(
        content::new_operation("Td", {cos::Object::integer(20), cos::Object::integer(150)}));
    // The text operations bring no font selection or position of their own here, so they go after
    // Tf and Td and before ET.
    page_ops.insert(page_ops.end(), ops->begin(), ops->end());
    page_ops.push_back(content::new_operation("ET", {}));
    cos::Bytes data;
    for (const content::Operation& op : page_ops)
        ASSERT_TRUE(content::write_operation(op, data).has_value());
    cos::Stream stream;
    // The size has to be read before the next line moves the bytes away.
    stream.end = data.size();
    stream.data = cos::share_bytes(std::move(data));
    // Object 4 is the page's /Contents, so the page now draws the new text without a change to the
    // page object.
    cos::set_object(document, 4, 0, cos::Object(std::move(stream)));

    const std::string text = testing::mupdf_page_text(testing::saved_bytes(document), 0);
    EXPECT_NE(text.find("Grüße aus Köln"), std::string::npos) << text;
}

// At most the first 128 entries are looked at, and the programs taken add
// up to at most 32 MiB.
TEST(PageFonts, EntryCapAndBudget) {
    if (!std::filesystem::exists(fonts::testing::kDejaVuSans)) GTEST_SKIP() << "DejaVu missing";
    cos::Document document = inherited_resources_page();
    ASSERT_TRUE(load_document_font(document, 0, dejavu()).has_value());
    const cos::Dictionary loaded = own_fonts(document);
    // Entry 0 is the inherited F1 and entry 1 the loaded font. All copies below refer to this one
    // font object.
    const cos::Object font_ref = loaded.entries[1].value;

    // Replaces the page's resources with the given number of unusable entries followed by copies
    // of the loaded font, then lists the fonts. Each call starts from a new font dictionary, so
    // the two cases do not mix.
    auto fonts_with = [&](std::size_t fillers, std::size_t copies) {
        cos::Dictionary fonts;
        for (std::size_t i = 0; i < fillers; ++i)
            cos::dict_set(fonts, fmt::format("N{}", i), cos::Object::integer(1));
        for (std::size_t i = 0; i < copies; ++i)
            cos::dict_set(fonts, fmt::format("D{}", i), font_ref);
        cos::Dictionary resources;
        cos::dict_set(resources, "Font", cos::Object(std::move(fonts)));
        cos::Object page = *cos::get_object(document, 3);
        cos::dict_set(*page.as_dict(), "Resources", cos::Object(std::move(resources)));
        cos::set_object(document, 3, 0, std::move(page));
        return collect_page_fonts(document, 0).value();
    };
    // The fillers are entries 0 to 126 and D0 is entry 127, the last of the 128 looked at; D1 to
    // D4 are not reached. A size of one also shows that no bundled font was added.
    const std::vector<PageFont> capped = fonts_with(127, 5);
    ASSERT_EQ(capped.size(), 1u);
    EXPECT_EQ(capped[0].name, "D0");

    // 100 entries stay below the cap of 128, so here the byte budget is what can end the list.
    const std::vector<PageFont> budgeted = fonts_with(0, 100);
    const std::size_t program = budgeted.at(0).program.size();
    // The division rounds down, as a program is taken whole or not at all: one of 700,000 bytes
    // would fit 47 times into 33,554,432.
    EXPECT_EQ(budgeted.size(), std::min<std::size_t>(100, kPageFontBudget / program));
}

}  // namespace
}  // namespace ts::edit

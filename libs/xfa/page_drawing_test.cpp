/*
 * Draws pages into fresh documents and checks what comes back: the exact content operators, the
 * resource dictionaries and the warnings. Most tests go through one helper that draws a list of
 * items with a new state and returns the decoded results, so no warning or image carries over
 * between draws. The test of repeated warnings keeps its own state instead, because it needs two
 * writes to share one. Pages keep their default size, and the expected coordinates count from a
 * height of 792.
 */
#include "xfa/page_drawing.hpp"

#include <gtest/gtest.h>

#include "cos/object_dictionary.hpp"
#include "cos/open.hpp"
#include "cos/stream.hpp"

namespace ts::xfa {
namespace {

// Shared, so that two pictures can hold the very same bytes and meet under one digest.
std::shared_ptr<const std::vector<std::uint8_t>> drawing_jpeg() {
    std::vector<std::uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF,
                                     0xC0, 0,    17,   8,    0, 2, 0, 3, 3};
    out.resize(out.size() + 12, 0);
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(out));
}

cos::Dictionary drawn_dict(const cos::Document& document, cos::Reference ref) {
    return cos::dictionary_copy(*cos::get_object(document, ref.number)).value_or(cos::Dictionary{});
}

std::string drawn_content(const cos::Document& document, const cos::Dictionary& page) {
    const cos::SharedObject contents =
        cos::resolve_object(document, *cos::dict_get(page, "Contents"));
    auto bytes = cos::decode_stream(*contents->as_stream(), 1 << 20);
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value. A failed
    // decode is recorded and an empty string returned.
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Owns the document, so the references inside `page` can still be resolved after the drawing state
// is gone.
struct DrawnPage {
    cos::Document document = cos::new_document();
    std::vector<std::string> warnings;
    cos::Dictionary page;
    std::string content;
};

DrawnPage draw(std::vector<PageItem> items) {
    DrawnPage drawn;
    // The state writes into this document rather than a copy, which is what lets the page be read
    // back from it below.
    XfaWidgetState state{.document = drawn.document};
    LaidOutPage page;
    page.items = std::move(items);
    const cos::Reference ref = write_xfa_page(state, page, cos::Reference{1, 0});
    drawn.page = drawn_dict(drawn.document, ref);
    drawn.content = drawn_content(drawn.document, drawn.page);
    drawn.warnings = state.warnings;
    return drawn;
}

TEST(WriteXfaPage, ContentLinesOfEachItem) {
    struct Case {
        const char* name;
        PageItem item;
        std::string line;
    };
    // Not const, as each item is moved out in the loop. The y values are flipped: the lines at 100
    // come out at 792 - 100 = 692, the text at 50 comes out at 742, and 0.25 gives 791.75. The
    // parentheses in the text must be escaped, or they would be read as part of the string's own
    // delimiters.
    Case cases[] = {
        {"white rectangle", page_item::FilledRect{36, 36, 540, 720, {1, 1, 1}},
         "1 1 1 rg 36 36 540 720 re f\n"},
        {"dashed line", page_item::Line{36, 100, 576, 100, 0.5, {0, 0, 0}, true},
         "q 0 0 0 RG 0.5 w [2 2] 0 d 36 692 m 576 692 l S Q\n"},
        {"solid line", page_item::Line{0, 0.25, 10, 10, 1, {0.5, 0, 1}, false},
         "q 0.5 0 1 RG 1 w 0 791.75 m 10 782 l S Q\n"},
        {"bold italic Times with escapes",
         page_item::Text{
             "A (b)", 10, {0, 0, 0}, StandardFamily::Times, true, true, 40, 50, "Times"},
         "BT /TiBI 10 Tf 0 0 0 rg 1 0 0 1 40 742 Tm (A \\(b\\)) Tj ET\n"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PageItem> items;
        items.push_back(std::move(c.item));
        const DrawnPage drawn = draw(std::move(items));
        EXPECT_EQ(drawn.content, c.line);
        EXPECT_TRUE(drawn.warnings.empty());
    }
    // The content line shows the resource name alone; this second drawing checks that the name
    // leads to the right base font.
    std::vector<PageItem> text;
    text.push_back(
        page_item::Text{"A", 10, {}, StandardFamily::Times, true, true, 40, 50, "Times"});
    const DrawnPage times = draw(std::move(text));
    const cos::Dictionary* resources = cos::dict_get(times.page, "Resources")->as_dict();
    const cos::Dictionary* fonts = cos::dict_get(*resources, "Font")->as_dict();
    ASSERT_EQ(fonts->entries.size(), 1u);
    EXPECT_EQ(fonts->entries[0].key, "TiBI");
    EXPECT_EQ(cos::dict_get_name(*fonts->entries[0].value.as_dict(), "BaseFont"),
              "Times-BoldItalic");
}

// Pins down which entries are optional: no Annots and no XObject without items for them, but a
// Font dictionary even when nothing is in it.
TEST(WriteXfaPage, AnEmptyPageHasOnlyItsBoxAndEmptyFonts) {
    const DrawnPage drawn = draw({});
    EXPECT_EQ(drawn.content, "");
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : drawn.page.entries) keys.push_back(entry.key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Type", "Parent", "MediaBox", "Resources", "Contents"}));
    const cos::Dictionary* resources = cos::dict_get(drawn.page, "Resources")->as_dict();
    ASSERT_EQ(resources->entries.size(), 1u);
    EXPECT_TRUE(cos::dict_get(*resources, "Font")->as_dict()->empty());
}

// Times comes first and last among the items, yet is listed once and at the end, so the list
// follows neither the order of use nor the number of uses.
TEST(WriteXfaPage, FontsAreListedInNameOrder) {
    std::vector<PageItem> items;
    items.push_back(
        page_item::Text{"a", 10, {}, StandardFamily::Times, false, false, 0, 10, "Times"});
    items.push_back(
        page_item::Text{"b", 10, {}, StandardFamily::Helvetica, true, false, 0, 20, "Helvetica"});
    items.push_back(
        page_item::Text{"c", 10, {}, StandardFamily::Courier, false, false, 0, 30, "Courier"});
    items.push_back(
        page_item::Text{"d", 10, {}, StandardFamily::Times, false, false, 0, 40, "Times"});
    const DrawnPage drawn = draw(std::move(items));
    const cos::Dictionary* fonts =
        cos::dict_get(*cos::dict_get(drawn.page, "Resources")->as_dict(), "Font")->as_dict();
    std::vector<std::string> names;
    for (const cos::DictEntry& entry : fonts->entries) names.push_back(entry.key);
    EXPECT_EQ(names, (std::vector<std::string>{"Cour", "HeBo", "TiRo"}));
}

// The rectangles are there to move the pictures to positions 2 and 5, which shows that names
// follow the item index and not a count of pictures. The second picture gives no content type and
// still shares the image, since the match is by the digest of the bytes. Its y is 792 - 5 = 787,
// the first one's 792 - (20 + 40) = 732.
TEST(WriteXfaPage, OnePictureTwiceIsOneImageUnderTwoNames) {
    const auto jpeg = drawing_jpeg();
    std::vector<PageItem> items;
    items.push_back(page_item::FilledRect{});
    items.push_back(page_item::FilledRect{});
    items.push_back(page_item::Picture{"image/jpeg", jpeg, 10, 20, 30, 40});
    items.push_back(page_item::FilledRect{});
    items.push_back(page_item::FilledRect{});
    items.push_back(page_item::Picture{"", jpeg, 0, 0, 5, 5});
    const DrawnPage drawn = draw(std::move(items));
    const cos::Dictionary* xobjects =
        cos::dict_get(*cos::dict_get(drawn.page, "Resources")->as_dict(), "XObject")->as_dict();
    ASSERT_NE(xobjects, nullptr);
    ASSERT_EQ(xobjects->entries.size(), 2u);
    EXPECT_EQ(xobjects->entries[0].key, "Im2");
    EXPECT_EQ(xobjects->entries[1].key, "Im5");
    EXPECT_EQ(*xobjects->entries[0].value.as_ref(), *xobjects->entries[1].value.as_ref());
    EXPECT_NE(drawn.content.find("q 30 0 0 40 10 732 cm /Im2 Do Q\n"), std::string::npos)
        << drawn.content;
    EXPECT_NE(drawn.content.find("q 5 0 0 5 0 787 cm /Im5 Do Q\n"), std::string::npos);
}

// GIF files begin with GIF87a or GIF89a, so these bytes match no accepted format. The refusal must
// leave no trace on the page: no operators and no XObject entry that would point nowhere.
TEST(WriteXfaPage, AnUnusablePictureIsLeftOutWithItsWarning) {
    std::vector<PageItem> items;
    items.push_back(page_item::Picture{"",
                                       std::make_shared<const std::vector<std::uint8_t>>(
                                           std::vector<std::uint8_t>{'G', 'I', 'F', '8', '8', 'a'}),
                                       0, 0, 5, 5});
    const DrawnPage drawn = draw(std::move(items));
    EXPECT_EQ(drawn.content, "");
    EXPECT_EQ(drawn.warnings, std::vector<std::string>{
                                  "a picture image is not a JPEG, PNG or GIF and is left out"});
    EXPECT_FALSE(cos::dict_contains(*cos::dict_get(drawn.page, "Resources")->as_dict(), "XObject"));
}

// The tab comes first but is drawn as a space and not reported, so the character named is Ω.
// Neither Ж in the second item nor the whole second write adds a warning, because both share the
// state that already holds one.
TEST(WriteXfaPage, UndrawableTextIsWarnedOfOncePerWrite) {
    cos::Document document = cos::new_document();
    XfaWidgetState state{.document = document};
    LaidOutPage page;
    page.items.push_back(page_item::Text{
        "\tΩ", 10, {}, StandardFamily::Helvetica, false, false, 0, 10, "Helvetica"});
    page.items.push_back(
        page_item::Text{"Ж", 10, {}, StandardFamily::Helvetica, false, false, 0, 20, "Helvetica"});
    const cos::Reference first = write_xfa_page(state, page, {1, 0});
    write_xfa_page(state, page, {1, 0});
    EXPECT_EQ(state.warnings,
              std::vector<std::string>{
                  "some of the form's text has characters the standard fonts can't draw (the "
                  "first is \"Ω\" (U+03A9)); they are shown as ? until Tessolan can embed fonts "
                  "for them"});
    const std::string content = drawn_content(document, drawn_dict(document, first));
    EXPECT_NE(content.find("Tm ( ?) Tj ET\n"), std::string::npos) << content;
}

// Numbers keep at most three decimals and no trailing zeros, so 0.0004 becomes 0. Values outside 0
// to 1 are written as they are, not clamped.
TEST(FormatRgbOperands, EachComponentAsAPdfNumber) {
    EXPECT_EQ(format_rgb_operands(1, 0.5, 0.0004), "1 0.5 0");
    EXPECT_EQ(format_rgb_operands(-3.5, 1.0 / 3, 0.1235), "-3.5 0.333 0.123");
}

}  // namespace
}  // namespace ts::xfa

/*
 * Checks box reading and box edits on small documents from lettered_pages, which gives one page
 * per letter, with extra entries for the page tree root and for the pages. Each test runs a table
 * of cases. The first compares all five computed boxes, the second looks at the raw value an edit
 * leaves on each page, and the third expects an exact error and an untouched document.
 */
#include "organize/page_boxes.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using testing::lettered_pages;

// Reads the page's own dictionary with no inheritance or defaults, so "(none)" means the key is
// absent from the page itself, not that the page has no such box. The number must name a
// dictionary object, as the result of as_dict is used unchecked.
std::string box(const cos::Document& document, std::uint32_t number, std::string_view key) {
    const cos::Object* value = cos::dict_get(*cos::get_object(document, number)->as_dict(), key);
    return value ? cos::testing::written(*value) : "(none)";
}

TEST(ReadPageBoxes, AppliesDefaultsInheritanceAndClipping) {
    struct Case {
        const char* name;
        std::string root_entries;
        std::string page_entries;
        PageBoxes boxes;
    };
    // The same size as the built-in default, so a row that expects `letter` may get it from the
    // document or from the fallback.
    const BoxRect letter{0, 0, 612, 792};
    // In the row with three numbers, the parent has a readable [0 0 100 100], yet the default is
    // expected: a broken own value still hides the inherited one. In the bleed row, the bleed box
    // passes the crop box on all sides and is kept, because only the media box clips it. The trim
    // box there lies beyond the right edge, so x1 becomes min(800, 612) = 612 while x0 stays 700,
    // and the inverted result is expected as it is. The art box is missing and takes the crop box.
    const Case cases[] = {
        {"nothing anywhere", "", "", {letter, letter, letter, letter, letter}},
        {"name skipped",
         "",
         "/MediaBox [0 0 /A 612 792]",
         {letter, letter, letter, letter, letter}},
        {"three numbers",
         "/MediaBox [0 0 100 100]",
         "/MediaBox [0 0 612]",
         {letter, letter, letter, letter, letter}},
        {"five numbers",
         "",
         "/MediaBox [0 0 612 792 10]",
         {letter, letter, letter, letter, letter}},
        {"inherited media and crop",
         "/MediaBox [0 0 300 300] /CropBox [10 10 200 200]",
         "",
         {{0, 0, 300, 300},
          {10, 10, 200, 200},
          {10, 10, 200, 200},
          {10, 10, 200, 200},
          {10, 10, 200, 200}}},
        {"crop clipped to media",
         "",
         "/CropBox [-10 -10 700 900]",
         {letter, letter, letter, letter, letter}},
        {"bleed not clipped to crop",
         "",
         "/CropBox [50 50 500 500] /BleedBox [20 20 600 600] /TrimBox [700 700 800 800]",
         {letter,
          {50, 50, 500, 500},
          {20, 20, 600, 600},
          {700, 700, 612, 792},
          {50, 50, 500, 500}}},
        {"corners swapped",
         "",
         "/MediaBox [612 792 0 0] /ArtBox [100 100 10 10]",
         {letter, letter, letter, letter, {10, 10, 100, 100}}},
        {"production boxes are not inherited",
         "/TrimBox [1 1 2 2]",
         "",
         {letter, letter, letter, letter, letter}},
    };
    // Each row gets a fresh document with a single page, and the size check protects the [0] that
    // follows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Document document = lettered_pages("A", c.root_entries, c.page_entries);
        auto boxes = read_page_boxes(document);
        ASSERT_TRUE(boxes);
        ASSERT_EQ(boxes->size(), 1u);
        const PageBoxes& b = (*boxes)[0];
        EXPECT_EQ(b.media, c.boxes.media);
        EXPECT_EQ(b.crop, c.boxes.crop);
        EXPECT_EQ(b.bleed, c.boxes.bleed);
        EXPECT_EQ(b.trim, c.boxes.trim);
        EXPECT_EQ(b.art, c.boxes.art);
    }
}

TEST(SetPageBoxes, WritesTheNewBoxOnEachListedPage) {
    struct Case {
        const char* name;
        std::string root_entries;
        std::string page_entries;
        BoxKind kind;
        BoxChange change;
        std::string key;
        std::string written;
    };
    using K = BoxChange::Kind;
    // The same rectangle from -50 to 300 appears twice: as a crop box it is cut to [0 0 300 300],
    // as a media box it is stored unchanged. Margins of 36 give 612 - 36 = 576 and 792 - 36 = 756.
    // A bottom margin of minus zero is accepted, and 0 + -0.0 is plain 0, so no sign reaches the
    // written array. Removing an inherited crop box writes the media box on the page, while
    // removing one that is set nowhere writes nothing.
    const Case cases[] = {
        {"crop rectangle any corners",
         "/MediaBox [0 0 612 792]",
         "",
         BoxKind::CropBox,
         {K::Rectangle, {600, 780, 10, 10}},
         "CropBox",
         "[10 10 600 780]"},
        {"crop clipped",
         "/MediaBox [0 0 612 792]",
         "",
         BoxKind::CropBox,
         {K::Rectangle, {-50, -50, 300, 300}},
         "CropBox",
         "[0 0 300 300]"},
        {"media as given",
         "/MediaBox [0 0 612 792]",
         "",
         BoxKind::MediaBox,
         {K::Rectangle, {-50, -50, 300, 300}},
         "MediaBox",
         "[-50 -50 300 300]"},
        {"margins",
         "/MediaBox [0 0 612 792]",
         "",
         BoxKind::TrimBox,
         {K::Margins, {36, 36, 36, 36}},
         "TrimBox",
         "[36 36 576 756]"},
        {"margins of zero and minus zero",
         "/MediaBox [0 0 612 792]",
         "",
         BoxKind::ArtBox,
         {K::Margins, {0, -0.0, 0, 0}},
         "ArtBox",
         "[0 0 612 792]"},
        {"remove own crop",
         "/MediaBox [0 0 612 792]",
         "/CropBox [1 1 100 100]",
         BoxKind::CropBox,
         {K::Remove, {}},
         "CropBox",
         "[0 0 612 792]"},
        {"remove inherited crop",
         "/MediaBox [0 0 612 792] /CropBox [5 5 50 50]",
         "",
         BoxKind::CropBox,
         {K::Remove, {}},
         "CropBox",
         "[0 0 612 792]"},
        {"remove absent crop",
         "/MediaBox [0 0 612 792]",
         "",
         BoxKind::CropBox,
         {K::Remove, {}},
         "CropBox",
         "(none)"},
        {"remove trim",
         "/MediaBox [0 0 612 792]",
         "/TrimBox [1 1 100 100]",
         BoxKind::TrimBox,
         {K::Remove, {}},
         "TrimBox",
         "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = lettered_pages("AB", c.root_entries, c.page_entries);
        // Listed in reverse, so the edit can't depend on ascending indices.
        const std::uint64_t pages[] = {1, 0};
        ASSERT_TRUE(set_page_boxes(document, pages, c.kind, c.change));
        // Objects 3 and 4 are the two pages of the "AB" document.
        EXPECT_EQ(box(document, 3, c.key), c.written);
        EXPECT_EQ(box(document, 4, c.key), c.written);
        testing::save_and_compare(document);
    }
}

TEST(SetPageBoxes, RefusesBeforeChangingAnything) {
    struct Case {
        std::string letters;
        std::vector<std::uint64_t> pages;
        BoxKind kind;
        BoxChange change;
        OrganizeError error;
    };
    using K = BoxChange::Kind;
    // NaN compares false with everything, so a sign test alone would accept it as a margin.
    const double nan = std::nan("");
    // Some rows break two rules at once to fix the order of the checks. Page index 5 is reported
    // ahead of the NaN beside it, and index 3 ahead of the refusal to remove a media box. That
    // refusal still holds for an empty page list. Margins of 306 on the left and right use up the
    // full width of 612 and leave 0, below the minimum of 1. The messages count pages from one,
    // while page_not_found carries the index as it was passed.
    const Case cases[] = {
        {"AB",
         {0, 5},
         BoxKind::CropBox,
         {K::Rectangle, {nan, 0, 1, 1}},
         OrganizeError::page_not_found(5)},
        {"AB",
         {0},
         BoxKind::CropBox,
         {K::Rectangle, {nan, 0, 100, 100}},
         OrganizeError::invalid_box("the rectangle is not a number")},
        {"AB",
         {0},
         BoxKind::CropBox,
         {K::Rectangle, {700, 0, 800, 100}},
         OrganizeError::invalid_box("page 1 would be smaller than a point")},
        {"AB",
         {0, 1},
         BoxKind::BleedBox,
         {K::Margins, {306, 0, 306, 0}},
         OrganizeError::invalid_box("page 1 would be smaller than a point")},
        {"AB",
         {1},
         BoxKind::BleedBox,
         {K::Margins, {-1, 0, 0, 0}},
         OrganizeError::invalid_box("margins must be zero or more")},
        {"AB",
         {1},
         BoxKind::BleedBox,
         {K::Margins, {0, nan, 0, 0}},
         OrganizeError::invalid_box("margins must be zero or more")},
        {"AB",
         {1},
         BoxKind::MediaBox,
         {K::Remove, {}},
         OrganizeError::invalid_box("the media box can't be removed")},
        {"AB",
         {},
         BoxKind::MediaBox,
         {K::Remove, {}},
         OrganizeError::invalid_box("the media box can't be removed")},
        {"AB", {3}, BoxKind::MediaBox, {K::Remove, {}}, OrganizeError::page_not_found(3)},
        {"",
         {0},
         BoxKind::CropBox,
         {K::Remove, {}},
         OrganizeError::invalid("the document's page tree lists no pages: the file is damaged")},
    };
    for (const Case& c : cases) {
        cos::Document document = lettered_pages(c.letters);
        auto result = set_page_boxes(document, c.pages, c.kind, c.change);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error) << result.error().message();
        // Stricter than comparing boxes: no object may have been written at all, not even in
        // preparation for the edit.
        EXPECT_TRUE(document.changed_objects.empty());
    }
}

}  // namespace
}  // namespace ts::organize

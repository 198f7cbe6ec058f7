/*
 * Checks the audit on small PDF documents built in memory from object text. The attribution tests
 * run attribute_document over the output of two_pages and ask category_of which category an object
 * number received; the others compare the rows of audit_space_usage with sizes worked out by hand.
 * Objects that several kinds can reach are the main subject, since there the order of the walks
 * decides the result.
 */
#include "optimize/space_audit.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "optimize/testing/page_files.hpp"

namespace ts::optimize {
namespace {

using testing::build_document;
using testing::one_page_document;
using testing::TestObject;
using Category = SpaceCategory;

// Gives no value for an object that was never attributed. It reads only the map, which matters
// because tests pass attribute_document a temporary document that is gone by the time of the
// lookup.
std::optional<Category> category_of(const SpaceAttribution& audit, std::uint32_t number) {
    const auto it = audit.map().find(number);
    if (it == audit.map().end()) return std::nullopt;
    return it->second;
}

// Two pages (3 and 4) with the given page entries, the catalog's extra
// entries, and further objects.
cos::Document two_pages(const std::string& page3, const std::string& page4,
                        std::vector<TestObject> more, const std::string& catalog = "") {
    std::vector<TestObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", "", false},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", "", false},
        {3, "<< /Type /Page /Parent 2 0 R " + page3 + " >>", "", false},
        {4, "<< /Type /Page /Parent 2 0 R " + page4 + " >>", "", false},
    };
    objects.insert(objects.end(), more.begin(), more.end());
    return build_document(objects);
}

TEST(SpaceAudit, SixteenRowsThatAddUpToTheFile) {
    cos::Document doc = one_page_document("/Contents 4 0 R", {{4, "", "hello"}});
    const std::uint64_t file_length = doc.file_bytes->size();
    const auto rows = audit_space_usage(doc, file_length);
    ASSERT_EQ(rows.size(), kSpaceCategoryCount);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].category, static_cast<Category>(i));
    }
    // "<</Length 5>>", "\nstream\n", the data, "\nendstream", and 40.
    EXPECT_EQ(rows[1].bytes, 13u + 8 + 5 + 10 + 40);
    // Only object 4 is attributed, at 76 bytes; the catalog, the page tree and the file's own
    // framing stay in the last row.
    EXPECT_EQ(rows[15].bytes, file_length - rows[1].bytes);
    const std::uint64_t sum = std::accumulate(rows.begin(), rows.end(), std::uint64_t{0},
                                              [](std::uint64_t s, auto& r) { return s + r.bytes; });
    EXPECT_EQ(sum, file_length);
    double percent = 0;
    for (const auto& row : rows) percent += row.percentage;
    EXPECT_NEAR(percent, 100.0, 1e-9);
    EXPECT_EQ(space_category_label(Category::Patterns), "Patterns (graphics objects)");
    EXPECT_EQ(space_category_label(Category::XObjectForms), "X Object Forms");
}

TEST(SpaceAudit, TheAttributedTotalWinsOverAShorterFile) {
    cos::Document doc = one_page_document("/Contents 4 0 R", {{4, "", std::string(1000, 'x')}});
    // The content stream measures 16 + 8 + 1000 + 10 + 40 = 1074 bytes, more than the stated
    // length of 10, so 1074 becomes the total and nothing is left for overhead.
    const auto rows = audit_space_usage(doc, 10);
    EXPECT_EQ(rows[15].bytes, 0u);
    EXPECT_DOUBLE_EQ(rows[1].percentage, 100.0);

    // With nothing attributed and a length of 0 the total is 0, and the divisor of 1 avoids 0 / 0,
    // which would give NaN.
    cos::Document empty = one_page_document("", {});
    for (const auto& row : audit_space_usage(empty, 0)) {
        EXPECT_EQ(row.bytes, 0u);
        EXPECT_EQ(row.percentage, 0.0);
    }
}

TEST(SpaceAudit, AProfileGoesToWhicheverPageNamesItFirst) {
    const std::vector<TestObject> objects = {
        {10, "/Subtype /Image /ColorSpace [/ICCBased 12 0 R]", "i"},
        {12, "/N 3", "icc"},
    };
    const std::string image = "/XObject << /Im 10 0 R >>";
    const std::string space = "/ColorSpace << /CS [/ICCBased 12 0 R] >>";
    struct Case {
        std::string page3, page4;
        Category profile;
    };
    // In the first case both routes to profile 12 lie on page 3, and XObjects are audited before
    // /ColorSpace, so the image takes it. In the others page 3 is audited before page 4, so the
    // profile follows the resource that page 3 names.
    for (const Case& c :
         std::vector<Case>{{"/Resources << " + image + " " + space + " >>", "", Category::Images},
                           {"/Resources << " + space + " >>", "/Resources << " + image + " >>",
                            Category::ColorSpaces},
                           {"/Resources << " + image + " >>", "/Resources << " + space + " >>",
                            Category::Images}}) {
        const auto audit = attribute_document(two_pages(c.page3, c.page4, objects));
        EXPECT_EQ(category_of(audit, 12), c.profile);
        EXPECT_EQ(category_of(audit, 10), Category::Images);
    }
}

TEST(SpaceAudit, FontsInFormsUntilTheFormsNestTooDeep) {
    // Forms 100..(100+depth-1) nest; the last names font 99.
    const auto nested = [](std::uint32_t depth) {
        std::vector<TestObject> objects = {{99, "<< /Type /Font >>", "", false}};
        for (std::uint32_t i = 0; i < depth; ++i) {
            const std::string inner = i + 1 < depth
                                          ? fmt::format("/XObject << /F {} 0 R >>", 101 + i)
                                          : "/Font << /F1 99 0 R >>";
            objects.push_back({100 + i, "/Subtype /Form /Resources << " + inner + " >>", "q"});
        }
        return two_pages("/Resources << /XObject << /F 100 0 R >> >>", "", objects);
    };
    EXPECT_EQ(category_of(attribute_document(nested(2)), 99), Category::Fonts);
    // The 64th form, 163, is found at depth 63 and its resources are audited at depth 64, where
    // fonts still get their own category.
    EXPECT_EQ(category_of(attribute_document(nested(64)), 99), Category::Fonts);
    // Form 164 is found at depth 64, the limit, so it is walked whole and font 99 goes with it.
    EXPECT_EQ(category_of(attribute_document(nested(65)), 99), Category::XObjectForms);
    EXPECT_EQ(category_of(attribute_document(nested(65)), 164), Category::XObjectForms);
}

TEST(SpaceAudit, AppearancesGoWithTheirAnnotationAndTheirFontsWithFonts) {
    for (const auto& [subtype, kind] : std::vector<std::pair<std::string, Category>>{
             {"/Text", Category::Comments}, {"/Widget", Category::Forms}}) {
        const auto audit = attribute_document(two_pages(
            "/Annots [20 0 R]", "",
            {{20, "<< /Subtype " + subtype + " /P 3 0 R /AP << /N 21 0 R >> >>", "", false},
             {21, "/Subtype /Form /Resources << /Font << /F 22 0 R >> >>", "q"},
             {22, "<< /Type /Font >>", "", false}}));
        // The appearance's resources are audited before the annotations are walked, so font 22 is
        // taken by then, while stream 21 is left for its annotation.
        EXPECT_EQ(category_of(audit, 20), kind);
        EXPECT_EQ(category_of(audit, 21), kind);
        EXPECT_EQ(category_of(audit, 22), Category::Fonts);
        // The annotation's /P leads to page 3 but is not followed.
        EXPECT_EQ(category_of(audit, 3), std::nullopt);
    }
}

TEST(SpaceAudit, AWidgetTheStructureTreeNamesStaysAForm) {
    const auto audit = attribute_document(two_pages(
        "/Annots [20 0 R 23 0 R]", "",
        {{20, "<< /Subtype /Widget >>", "", false},
         {23, "<< /Subtype /Link >>", "", false},
         {30, "<< /Type /StructTreeRoot /K [<< /Obj 20 0 R >> << /Obj 23 0 R >> 31 0 R] >>", "",
          false},
         {31, "<< /S /P >>", "", false}},
        "/StructTreeRoot 30 0 R"));
    // The tree's /Obj entries reach both annotations, yet these were claimed in the pass that
    // precedes the tree. Object 31 is reached through /K alone and so belongs to the tree.
    EXPECT_EQ(category_of(audit, 20), Category::Forms);
    EXPECT_EQ(category_of(audit, 23), Category::Comments);
    EXPECT_EQ(category_of(audit, 30), Category::StructureInfo);
    EXPECT_EQ(category_of(audit, 31), Category::StructureInfo);
}

TEST(SpaceAudit, BookmarksDoNotWalkIntoPages) {
    const auto audit =
        attribute_document(two_pages("/Thumb 6 0 R", "",
                                     {{6, "", "t"},
                                      {40, "<< /First 41 0 R >>", "", false},
                                      {41, "<< /Parent 40 0 R /Dest [4 0 R /Fit] >>", "", false}},
                                     "/Outlines 40 0 R"));
    // /Parent in 41 is not followed back to 40, and the walk of /Dest stops at page 4 without
    // recording it.
    EXPECT_EQ(category_of(audit, 40), Category::Bookmarks);
    EXPECT_EQ(category_of(audit, 41), Category::Bookmarks);
    EXPECT_EQ(category_of(audit, 4), std::nullopt);
    // The thumbnail, reachable only through page 3, went with the page's own step.
    EXPECT_EQ(category_of(audit, 6), Category::Thumbnails);
}

TEST(SpaceAudit, OnlyTheNameTreeCountsWhenBothKindsOfDestinationsExist) {
    const auto both = attribute_document(
        two_pages("", "",
                  {{50, "<< /Names [(a) [3 0 R]] >>", "", false},
                   {51, "<< /b [4 0 R] >>", "", false},
                   {52, "<< /Names [(f) 53 0 R] >>", "", false},
                   {53, "<< /Type /Filespec >>", "", false}},
                  "/Names << /Dests 50 0 R /EmbeddedFiles 52 0 R >> /Dests 51 0 R"));
    EXPECT_EQ(category_of(both, 50), Category::NamedDestinations);
    // Object 51 hangs on the catalog's /Dests, which is passed over once /Names has a /Dests.
    EXPECT_EQ(category_of(both, 51), std::nullopt);
    EXPECT_EQ(category_of(both, 53), Category::EmbeddedFiles);

    const auto old_style = attribute_document(
        two_pages("", "", {{51, "<< /b [4 0 R] >>", "", false}}, "/Dests 51 0 R"));
    EXPECT_EQ(category_of(old_style, 51), Category::NamedDestinations);
}

TEST(SpaceAudit, AnObjectReachedTwiceCountsOnce) {
    cos::Document doc = two_pages("/Contents 5 0 R /Resources << /Font << /F 5 0 R >> >>",
                                  "/Contents 5 0 R", {{5, "", "shared"}});
    const auto rows = audit_space_usage(doc, 0);
    // Page 3 names object 5 both as a font and as content, and the resource audit runs first, so
    // fonts get its 13 + 8 + 6 + 10 + 40 = 77 bytes and content streams get 0.
    EXPECT_EQ(rows[static_cast<std::size_t>(Category::Fonts)].bytes, 13u + 8 + 6 + 10 + 40);
    EXPECT_EQ(rows[static_cast<std::size_t>(Category::ContentStreams)].bytes, 0u);
}

}  // namespace
}  // namespace ts::optimize

#include "annot/comment_list.hpp"

#include <gtest/gtest.h>

#include "annot/stamps.hpp"
#include "annot/testing/annot_fixtures.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

TEST(ReadCommentList, SortedByPageThenTopSkippingNonCommentsButCountingThem) {
    // Page 0 (object 3): a pop-up, a link, a low note, a high square, a note
    // as high as the square, a direct circle; page 1: one ink.
    const auto document = open_document(document_text(
        {"[6 0 R 7 0 R 8 0 R 9 0 R 10 0 R << /Subtype /Circle /Rect [0 0 5 150] >> 42]", "[11 0 R]",
         ""},
        {"<< /Subtype /Popup /Rect [0 0 1 300] >>", "<< /Subtype /Link /Rect [0 0 1 300] >>",
         "<< /Subtype /Text /Rect [0 0 10 20] >>", "<< /Subtype /Square /Rect [5 200 0 100] >>",
         "<< /Subtype /Text /Rect [0 200 10 190] >>", "<< /Subtype /Ink /Rect [0 0 1 1 1] >>"}));
    const auto list = read_comment_list(document);
    ASSERT_EQ(list.size(), 5u);
    const std::vector<std::pair<std::size_t, std::size_t>> order = {
        {0, 3}, {0, 4}, {0, 5}, {0, 2}, {1, 0}};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(list[i].page, order[i].first) << i;
        EXPECT_EQ(list[i].index, order[i].second) << i;
    }
    EXPECT_EQ(list[0].rect, (std::array<float, 4>{0, 100, 5, 200}));
    EXPECT_EQ(list[4].rect, (std::array<float, 4>{0, 0, 0, 0}));  // five numbers
    EXPECT_EQ(list[4].subtype, "Ink");
}

TEST(ReadCommentList, FieldsAreReadAndNormalised) {
    const auto document = open_document(document_text(
        {"[5 0 R 6 0 R 7 0 R 8 0 R]"},
        {"<< /Subtype /Text /NM (parent) >>",
         "<< /Subtype /FreeText /Rect [0 0 1 1] /C [1 1 1] /DA (/Helv 12 Tf 0 0 1 rg) "
         "/Contents (a\\r\\nb\\rc) /T (  Ann ) /Subj (Budget) /M (D:2024) /NM (child) /IRT 4 0 R "
         "/State /Accepted "
         "/IT /FreeTextCallout /F 128.0 /QuadPoints [1 2 3 4 5 6 7 8 9 10] >>",
         "<< /Subtype /FreeText /C [0.5 /x 1] /DA (1 rg) /IRT 8 0 R /F 128.5 >>",
         "<< /Subtype /Square /C [0 1 0 0] /IT (Dimension) >>", "<< /Subtype /Text >>"}));
    // Object 4 is the parent note, listed in no page; the box sorts first
    // (top 1), the others keep their order (top 0).
    const auto list = read_comment_list(document);
    ASSERT_EQ(list.size(), 4u);
    const CommentRecord& box = list[0];
    EXPECT_EQ(box.colour, (std::array<float, 3>{0, 0, 1}));
    EXPECT_EQ(box.contents, "a\nb\nc");
    EXPECT_EQ(box.author, "Ann");
    EXPECT_EQ(box.subject, "Budget");
    EXPECT_EQ(box.modified, "D:2024");
    EXPECT_EQ(box.name, "child");
    EXPECT_EQ(box.in_reply_to, "parent");
    EXPECT_EQ(box.state, "Accepted");
    EXPECT_EQ(box.intent, "FreeTextCallout");
    EXPECT_TRUE(box.locked);
    ASSERT_EQ(box.quads.size(), 1u);
    EXPECT_EQ(box.quads[0][7], 8.0f);
    const CommentRecord& other = list[1];
    EXPECT_EQ(other.colour, (std::array<float, 3>{0.5f, 0, 1}));  // "1 rg" keeps /C
    EXPECT_EQ(other.in_reply_to, std::nullopt);                   // target without /NM
    EXPECT_FALSE(other.locked);
    EXPECT_EQ(list[2].colour, std::nullopt);  // four numbers
    EXPECT_EQ(list[2].intent, std::nullopt);  // a string, not a name
}

TEST(ReadCommentList, NoPageTreeGivesNoComments) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 2 /Root 1 0 R"));
    EXPECT_TRUE(read_comment_list(open_document(pdf.str())).empty());
}

TEST(StandardStampSize, LabelWidthAtSixteenPointsWithMinimumAndTallerDynamicStamps) {
    EXPECT_EQ(standard_stamp_size(11), (std::array<double, 2>{80, 30}));  // VOID: 67.8
    const auto draft = standard_stamp_size(3);
    EXPECT_NEAR(draft[0], 3333.0 * 16 / 1000 * 1.12 + 24, 1e-9);
    EXPECT_NEAR(draft[0], 83.727, 0.001);
    EXPECT_EQ(draft[1], 30);
    EXPECT_EQ(standard_stamp_size(19)[1], 42);
    // ACCEPTED, a tag: 5,445 thousandths, and 14 more for the point.
    EXPECT_NEAR(standard_stamp_size(12)[0], 5445.0 * 16 / 1000 * 1.12 + 24 + 14, 1e-9);
}

}  // namespace
}  // namespace ts::annot

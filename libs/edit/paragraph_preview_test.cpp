// The page behind the live editor without the edited region, and the
// extent an edit would give its block.
#include "edit/paragraph_preview.hpp"

#include <gtest/gtest.h>

#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// Page 3 draws the given content streams (objects 5, 6, ...) with /F1
// (object 4, Helvetica).
cos::Document text_page(std::vector<std::string> streams) {
    // The page's fixed objects take numbers 1 to 4, so stream i becomes object 5 + i: three
    // streams give "5 0 R 6 0 R 7 0 R ".
    std::string refs;
    for (std::size_t i = 0; i < streams.size(); ++i) refs += fmt::format("{} 0 R ", 5 + i);
    std::vector<std::string> bodies{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
                    "<< /F1 4 0 R >> >> /Contents [{}] >>",
                    refs),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    // Has to come after the four fixed bodies and keep the streams' order, or the references built
    // above would name other objects.
    for (std::string& s : streams) bodies.push_back(stream_body("", s));
    return open_pdf(pdf_of(bodies));
}

// Hides region 0 of page 0 and gives back the page's first content stream, decoded. A refusal
// comes back as "error: " and its message, so that refused cases fit in the same table as
// rewritten ones.
std::string hidden(std::string_view content) {
    cos::Document document = text_page({std::string(content)});
    auto removed = remove_paragraph_for_preview(document, 0, 0);
    if (!removed) return "error: " + removed.error().message();
    return testing::decoded(document, testing::contents_of(document, 0).at(0));
}

// The glyphs go but the pen must end where the old text left it. A TJ number counts thousandths of
// the font size and moves right when negative: "Hi" gives -944 at any size or horizontal scale,
// since both apply to the number too. Character spacing does not grow with the font: 1 Tc at size
// 12 adds 2 units for two characters, 2 / 12 × 1000 = 166.6667, hence -1110.6667.
TEST(RemoveParagraphForPreview, ReplacesShowingByAdvance) {
    struct Case {
        const char* what;
        const char* content;
        const char* expected;
    };
    // "Hi" in Helvetica is 0.944 em wide.
    const Case cases[] = {
        {"integral advance", "BT /F1 10 Tf 20 100 Td (Hi) Tj ET",
         "BT /F1 10 Tf 20 100 Td [-944] TJ\n ET"},
        {"horizontal scale", "BT /F1 10 Tf 30 Tz 20 100 Td (Hi) Tj ET",
         "BT /F1 10 Tf 30 Tz 20 100 Td [-944] TJ\n ET"},
        {"rounded to four decimals", "BT /F1 12 Tf 1 Tc 20 100 Td (Hi) Tj ET",
         "BT /F1 12 Tf 1 Tc 20 100 Td [-1110.6667] TJ\n ET"},
        {"double quote keeps its spacing", "BT /F1 10 Tf 12 TL 20 100 Td 1 2 (Hi) \" ET",
         "BT /F1 10 Tf 12 TL 20 100 Td 1 Tw\n2 Tc\nT*\n[-1344] TJ\n ET"},
        {"invisible text", "BT 3 Tr /F1 10 Tf 20 100 Td (Hi) Tj ET",
         "BT 3 Tr /F1 10 Tf 20 100 Td [-944] TJ\n ET"},
        {"no white space before", "BT /F1 10 Tf 20 100 Td[(Hi)]TJ ET",
         "BT /F1 10 Tf 20 100 Td\n[-944] TJ\n ET"},
        {"clipping text", "BT 7 Tr /F1 10 Tf 20 100 Td (Hi) Tj ET",
         "error: text used as a clipping path cannot be previewed for editing"},
    };
    // The double-quote operator also sets word and character spacing and goes to the next line, so
    // these effects are written out as Tw, Tc and T*. Its character spacing of 2 on two characters
    // at size 10 adds 400 to 944.
    for (const Case& c : cases) EXPECT_EQ(hidden(c.content), c.expected) << c.what;
}

TEST(RemoveParagraphForPreview, OnlyTheStreamHoldingTheRegionIsReplaced) {
    // "q Q" shows no text, so region 0 lies wholly in the middle stream, object 6.
    cos::Document document = text_page({"q Q", "BT /F1 10 Tf 20 100 Td (Hi) Tj ET", "q Q"});
    ASSERT_TRUE(remove_paragraph_for_preview(document, 0, 0).has_value());
    const std::vector<cos::Object> contents = testing::contents_of(document, 0);
    ASSERT_EQ(contents.size(), 3u);
    EXPECT_EQ(*contents[0].as_ref(), (cos::Reference{5, 0}));
    // The changed stream is a new object put in the old one's place in the array, so the drawing
    // order stays.
    EXPECT_NE(*contents[1].as_ref(), (cos::Reference{6, 0}));
    EXPECT_EQ(*contents[2].as_ref(), (cos::Reference{7, 0}));
    // The page started with a single region, so index 1 names none.
    auto missing = remove_paragraph_for_preview(document, 0, 1);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "the paragraph no longer exists");
}

TEST(EditedBlockExtent, AnswersOnACopy) {
    const cos::Document document =
        text_page({"BT /F1 10 Tf 20 100 Td (Hello) Tj ET BT /F1 10 Tf 20 300 Td (Other) Tj ET"});
    // Taken before the first question and compared after the edits below: working out an extent
    // must leave no trace in the document.
    const std::string before = testing::saved_text(document);
    auto same = edited_block_extent(document, 0, 0, "Hello", TextFormat{});
    ASSERT_TRUE(same.has_value()) << same.error().message();
    ASSERT_TRUE(same->area.has_value());
    // Exact equality, without a tolerance: setting the same text in the same format again gives
    // the old box.
    EXPECT_EQ(*same->area, same->old_bounds);
    EXPECT_FALSE(same->overflows);

    auto longer =
        edited_block_extent(document, 0, 0, "Hello there, a much longer line", TextFormat{});
    ASSERT_TRUE(longer.has_value()) << longer.error().message();
    ASSERT_TRUE(longer->area.has_value());
    EXPECT_TRUE(longer->overflows);
    EXPECT_GT(longer->area->x1, longer->old_bounds.x1 + 0.5);
    // The other region is recognised as untouched: the area stays on the line.
    EXPECT_LT(longer->area->y1, 200);
    EXPECT_EQ(testing::saved_text(document), before);

    // The page has regions 0 and 1, so 2 is the first index without a block.
    auto missing = edited_block_extent(document, 0, 2, "x", TextFormat{});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "text block does not exist");
}

TEST(EditedBlockExtent, OverflowStartsHalfAUnitPastTheOldEdge) {
    // "Hello" in Helvetica is 2.278 em wide: at size s its right edge moves
    // by 2.278 × (s − 10) while its top and bottom move by less than 0.4.
    struct Case {
        double beyond;
        bool overflows;
    };
    // One case on each side of the half unit: the sizes come to about 10.18 and 10.26.
    const Case cases[] = {{0.4, false}, {0.6, true}};
    const cos::Document document = text_page({"BT /F1 10 Tf 20 100 Td (Hello) Tj ET"});
    for (const Case& c : cases) {
        TextFormat format;
        format.font_size = 10 + c.beyond / 2.278;
        auto extent = edited_block_extent(document, 0, 0, "Hello", format);
        ASSERT_TRUE(extent.has_value()) << extent.error().message();
        ASSERT_TRUE(extent->area.has_value());
        EXPECT_NEAR(extent->area->x1 - extent->old_bounds.x1, c.beyond, 0.01) << c.beyond;
        EXPECT_NEAR(extent->area->x0, extent->old_bounds.x0, 0.01) << c.beyond;
        // Growth above and below stays under half a unit in both cases, so the right edge alone
        // decides the overflow.
        EXPECT_LT(extent->old_bounds.y0 - extent->area->y0, 0.4) << c.beyond;
        EXPECT_LT(extent->area->y1 - extent->old_bounds.y1, 0.4) << c.beyond;
        EXPECT_EQ(extent->overflows, c.overflows) << c.beyond;
    }
}

TEST(EditedBlockExtent, IdenticalParagraphsAreCountedOneByOne) {
    // The trailing space lets copies be joined into one content stream.
    const std::string twin = "BT /F1 10 Tf 20 300 Td (Twin) Tj ET ";
    // Two identical untouched paragraphs: both are matched after the edit,
    // so the area is the edited line alone.
    const cos::Document twins = text_page({twin + twin + "BT /F1 10 Tf 20 100 Td (Hello) Tj ET"});
    // The twins are drawn first and are regions 0 and 1, which makes the edited line region 2.
    auto edited = edited_block_extent(twins, 0, 2, "Hello there", TextFormat{});
    ASSERT_TRUE(edited.has_value()) << edited.error().message();
    ASSERT_TRUE(edited->area.has_value());
    EXPECT_LT(edited->area->y1, 200);

    // The edited copy moved onto them: three identical paragraphs after the
    // edit against two before it, so one of them counts as changed.
    const cos::Document moved = text_page({twin + twin + "BT /F1 10 Tf 20 100 Td (Twin) Tj ET"});
    TextFormat onto_twins;
    // An offset, not a target: the line goes from baseline 100 to 300 at the same left edge,
    // exactly onto the twins.
    onto_twins.position = std::array<double, 2>{0, 200};
    auto third = edited_block_extent(moved, 0, 2, "Twin", onto_twins);
    ASSERT_TRUE(third.has_value()) << third.error().message();
    ASSERT_TRUE(third->area.has_value());
    // The area is the moved copy's new box alone, 200 above the old one, although three equal
    // paragraphs now lie there.
    EXPECT_NEAR(third->area->y0, third->old_bounds.y0 + 200, 0.01);
    EXPECT_NEAR(third->area->y1, third->old_bounds.y1 + 200, 0.01);
    EXPECT_TRUE(third->overflows);
}

}  // namespace
}  // namespace ts::edit

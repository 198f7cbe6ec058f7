/*
 * Checks which page place_block puts a block's items on, where they land and where the cursor ends
 * up. Each test builds a form with one subform, sets the cursor and the area state by hand and
 * places that subform directly, so no surrounding flow is involved. Unless a test passes its own
 * area, the content starts at y 36 and is 720 high, which puts its bottom at 756.
 */
#include "xfa/block_placing.hpp"

#include <gtest/gtest.h>

#include "xfa/testing/layout_forms.hpp"

namespace ts::xfa {
namespace {

using namespace ts::xfa::testing;

// A positioned block of the given height holding `inner`.
struct Block {
    XfaTemplate form;
    StartedLayout layout;

    Block(double height, std::string_view inner, XfaPageArea area = area_with(36, 720))
        : form(form_of(fmt::format("<subform w=\"540pt\" h=\"{}pt\">{}</subform>", height, inner))),
          layout({std::move(area)}) {}

    LayoutResult place(double cursor, AreaState area_state) {
        layout.state.cursor = cursor;
        layout.state.area_state = area_state;
        const XfaNode& node = form.root.children.at(0);
        // The constructor writes an h into the form each time, so the value is there to read.
        const double h = *node.props().h;
        return place_block(layout.state, node, 36, 540, h, {}, 1, 0);
    }
    const std::vector<LaidOutPage>& pages() const { return layout.state.pages; }
};

// The line's top lies y points below the block's top. Expected baselines add 8.95 to that top.
std::string line_at(double y, std::string_view text = "L") {
    return text_draw(text, fmt::format("y=\"{}pt\" w=\"100pt\" h=\"12pt\"", y));
}

// From 650, a height of 100 ends at 750 and fits. A height of 200 would end at 850 but fits a
// fresh area, so the block moves and ends at 236. A height of 900 fits no area and is split where
// it stands.
TEST(PlaceBlock, FitsMovesOnOrSplits) {
    const struct {
        double height;
        std::size_t pages;
        double first_text_y;  // page and baseline of the block's text
        std::size_t text_page;
        double cursor_after;
    } cases[] = {
        {100, 1, 650 + 8.95, 0, 750},
        {200, 2, 36 + 8.95, 1, 236},
        // Split: nothing lies past the cut, so the cursor stops at the bottom.
        {900, 1, 650 + 8.95, 0, 756},
    };
    for (const auto& c : cases) {
        Block block(c.height, line_at(0));
        ASSERT_TRUE(block.place(650, AreaState::Used)) << c.height;
        ASSERT_EQ(block.pages().size(), c.pages) << c.height;
        const auto texts = items_of<page_item::Text>(block.pages()[c.text_page]);
        ASSERT_EQ(texts.size(), 1u) << c.height;
        EXPECT_NEAR(texts[0]->y, c.first_text_y, 1e-9) << c.height;
        EXPECT_NEAR(block.layout.state.cursor, c.cursor_after, 1e-9) << c.height;
        EXPECT_EQ(block.layout.state.area_state, AreaState::Used);
    }
}

TEST(PlaceBlock, SplitsBetweenLinesAndNeverThroughOne) {
    std::string lines;
    for (int k = 0; k < 50; ++k) lines += line_at(10 + 20 * k, fmt::format("line{}", k));
    Block block(1000, lines);
    ASSERT_TRUE(block.place(36, AreaState::Fresh));
    ASSERT_EQ(block.pages().size(), 2u);
    const auto first = items_of<page_item::Text>(block.pages()[0]);
    const auto second = items_of<page_item::Text>(block.pages()[1]);
    // Line 35 spans 746 to 758 across the cut at 756: it starts the next page.
    ASSERT_EQ(first.size(), 35u);
    EXPECT_EQ(first.back()->text, "line34");
    ASSERT_EQ(second.size(), 15u);
    EXPECT_EQ(second.front()->text, "line35");
    EXPECT_NEAR(second.front()->y, 36 + 8.95, 1e-9);
}

// The field reaches from 736 to 766 across the bottom at 756. The cut climbs to 736, so the field
// starts the second page at 36 with its full height of 30.
TEST(PlaceBlock, StraddlingFieldMovesWhole) {
    Block block(800, "<field name=\"f\" y=\"700pt\" w=\"100pt\" h=\"30pt\"/>" + line_at(0));
    ASSERT_TRUE(block.place(36, AreaState::Fresh));
    ASSERT_EQ(block.pages().size(), 2u);
    EXPECT_TRUE(items_of<page_item::Field>(block.pages()[0]).empty());
    const auto moved = items_of<page_item::Field>(block.pages()[1]);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NEAR(moved[0]->box->y, 36, 1e-9);
    EXPECT_NEAR(moved[0]->box->h, 30, 1e-9);
}

// The block would fit a new area, but the fresh state keeps it from moving, so the cut is
// exercised. From 700 to 800 with the bottom at 756, the parts are 56 and 44 high.
TEST(PlaceBlock, FilledRectangleIsCutAtTheAreaBottom) {
    Block block(100,
                "<draw y=\"0pt\" w=\"100pt\" h=\"100pt\"><value><rectangle><edge "
                "presence=\"hidden\"/><fill><color value=\"0,0,255\"/></fill></rectangle></value>"
                "</draw>");
    ASSERT_TRUE(block.place(700, AreaState::Fresh));
    ASSERT_EQ(block.pages().size(), 2u);
    const auto upper = items_of<page_item::FilledRect>(block.pages()[0]);
    const auto lower = items_of<page_item::FilledRect>(block.pages()[1]);
    ASSERT_EQ(upper.size(), 1u);
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_NEAR(upper[0]->y, 700, 1e-9);
    EXPECT_NEAR(upper[0]->h, 56, 1e-9);
    EXPECT_NEAR(lower[0]->y, 36, 1e-9);
    EXPECT_NEAR(lower[0]->h, 44, 1e-9);
}

// An area 0.5 high is under the one point limit, so both texts stay although they lie far below
// it, and the cursor stops at the area's bottom, 36.5.
TEST(PlaceBlock, ALowContentAreaTakesEverything) {
    Block block(100, line_at(0) + line_at(80), area_with(36, 0.5));
    ASSERT_TRUE(block.place(36, AreaState::Fresh));
    ASSERT_EQ(block.pages().size(), 1u);
    EXPECT_EQ(items_of<page_item::Text>(block.pages()[0]).size(), 2u);
    EXPECT_NEAR(block.layout.state.cursor, 36.5, 1e-9);
}

// The first line spans 740 to 770, so the cut climbs to the block's own top. As the area is used,
// nothing stays and the split begins on the next page.
TEST(PlaceBlock, BlockWhoseFirstLineCrossesTheBottomMovesWhole) {
    Block block(900, text_draw("first", "y=\"0pt\" w=\"100pt\" h=\"30pt\"") + line_at(40));
    ASSERT_TRUE(block.place(740, AreaState::Used));
    ASSERT_EQ(block.pages().size(), 2u);
    EXPECT_TRUE(block.pages()[0].items.empty());
    const auto texts = items_of<page_item::Text>(block.pages()[1]);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0]->y, 36 + 8.95, 1e-9);
}

// Each pass gets at most one point further, while the lines spread over almost 4,000 points. The
// lines are what uses up the pages: a split ends once no item waits, however high the block is.
TEST(PlaceBlock, ThePageLimitEndsAnEndlessSplit) {
    std::string lines;
    for (int k = 0; k < 200; ++k) lines += line_at(20 * k);
    Block block(400'000, lines, area_with(36, 1));
    const auto result = block.place(36, AreaState::Fresh);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "the form lays out to more than 500 pages");
}

}  // namespace
}  // namespace ts::xfa

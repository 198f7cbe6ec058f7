// The links tool over real frames of the page painter: clicks select the
// first listed link under the pointer, a second click on it within half a
// second opens it, a drag asks for a new link and selects no text, the
// frames show the links and the area being drawn, and on a document that
// cannot be changed nothing happens.
#include "ui/links/link_tool_step.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/overlay_frames.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/links/link_frames.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {
namespace {

annot::LinkInfo listed_link(std::size_t index, annot::LinkArea rect) {
    annot::LinkInfo link;
    link.index = index;
    link.rect = rect;
    return link;
}

// One 400 × 300 page at the content's corner, unzoomed: content (x, y) is
// PDF (x, 300 - y). Its first line "alpha beta gamma" runs along y = 50.
// Link 3 covers x 20..200, y 38..60; link 5, listed after it and so drawn on
// top, covers x 100..300, y 20..100.
struct LinksTool : ::testing::Test {
    testing::ToolFrames f;
    CommentLayerState layer_state;
    CommentReading reading;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected_comment;
    bool reveal = false;
    CommentLayerInputs layer{layer_state, reading, selected_comment, reveal, f.pending_edit};
    engine::Session session;
    LinkToolState& links = f.state.links;
    static constexpr PageLink kFirst{0, 3};
    static constexpr PageLink kSecond{0, 5};

    void SetUp() override {
        layer.session = &session;
        f.comments = &layer;
        use(PageTool::Link);
        // Frames of 1/64 s keep the input clock exact.
        f.frame_seconds = 1.0f / 64;
        f.links = {listed_link(3, {20, 240, 200, 262}), listed_link(5, {100, 200, 300, 280})};
        f.caches.page_texts[0] = testing::extracted_text(testing::column_pdf(), 0);
        f.lay_out({testing::page_of(400, 300)});
    }
    void use(PageTool tool) { layer.tool = f.tool = tool; }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) f.frame(std::nullopt, false);
    }
    // Long enough to end any series of clicks.
    void forget_clicks() {
        idle(64);
        links = {};
    }
    void right_click(ViewPoint at) { f.right_click(at); }
    static PointerShape shape() { return frame_pointer_shape(ImGui::GetCurrentContext()); }
};

TEST_F(LinksTool, AClickSelectsTheFirstListedLinkWithinTwoPointsOfThePointer) {
    struct Case {
        ViewPoint at;
        std::optional<PageLink> selected;
    } cases[] = {
        {{150, 50}, kFirst},         // both links: the first listed, not the one on top
        {{250, 50}, kSecond},        // the second only
        {{18, 50}, kFirst},          // two points left of the first one's edge
        {{17, 50}, std::nullopt},    // three points left of it
        {{150, 103}, std::nullopt},  // three points below the second
    };
    for (const Case& c : cases) {
        forget_clicks();
        links.selected_link = kSecond;  // a click beside every link drops it
        f.click(c.at);
        EXPECT_EQ(links.selected_link, c.selected) << c.at.x << ", " << c.at.y;
        EXPECT_FALSE(links.link_edit_request);
        EXPECT_EQ(shape(), c.selected ? PointerShape::PointingHand : PointerShape::Crosshair);
    }
}

TEST_F(LinksTool, ASecondClickOnTheSameLinkWithinHalfASecondOpensIt) {
    struct Case {
        const char* what;
        ViewPoint first, second;
        int frames_between;  // idle frames of 1/64 s; a click takes three
        std::optional<PageLink> opened, selected;
    } cases[] = {
        {"31/64 s apart", {50, 50}, {50, 50}, 28, kFirst, kFirst},
        {"32/64 s apart", {50, 50}, {50, 50}, 29, std::nullopt, kFirst},
        {"another link", {50, 50}, {250, 50}, 0, std::nullopt, kSecond},
        // The toolkit's double click opens the link whatever the first click hit.
        {"double click", {14, 50}, {19, 50}, 0, kFirst, kFirst},
    };
    for (const Case& c : cases) {
        forget_clicks();
        f.click(c.first);
        idle(c.frames_between);
        f.click(c.second);
        EXPECT_EQ(links.link_edit_request, c.opened) << c.what;
        EXPECT_EQ(links.selected_link, c.selected) << c.what;
        if (c.opened) {
            EXPECT_FALSE(links.link_last_click) << c.what << ": opening forgets it";
        }
    }
}

TEST_F(LinksTool, ADragAsksForANewLinkAndSelectsNoText) {
    use(PageTool::Select);
    f.drag_via({15, 45}, {40, 50}, {130, 55});
    ASSERT_TRUE(f.view.text_selection) << "the same drag with the select tool selects text";

    f.view.text_selection.reset();
    use(PageTool::Link);
    forget_clicks();
    f.drag_via({15, 45}, {40, 50}, {130, 55});
    EXPECT_FALSE(f.view.text_selection);
    EXPECT_FALSE(f.area.selection_dragging) << "no edge scrolling either";
    ASSERT_TRUE(links.new_link_request);
    EXPECT_EQ(links.new_link_request->page, 0u);
    const auto [x0, y0, x1, y1] = links.new_link_request->area;
    EXPECT_NEAR(x0, 15, 1e-3);
    EXPECT_NEAR(y0, 245, 1e-3);
    EXPECT_NEAR(x1, 130, 1e-3);
    EXPECT_NEAR(y1, 255, 1e-3);
    EXPECT_FALSE(links.link_drag);
}

TEST_F(LinksTool, ADragKeepsToThePageAndNeedsFourByFourPoints) {
    struct Case {
        ViewPoint to;
        std::optional<std::array<double, 4>> area;
    } cases[] = {
        {{360, 200}, std::array<double, 4>{350, 100, 360, 250}},
        {{450, 200}, std::array<double, 4>{350, 100, 400, 250}},  // clamped to the page
        {{353, 100}, std::nullopt},                               // 3 wide
        {{354, 54}, std::array<double, 4>{350, 246, 354, 250}},   // 4 by 4
    };
    for (const Case& c : cases) {
        links = {};
        f.drag_via({350, 50}, {350, 100}, c.to);
        ASSERT_EQ(links.new_link_request.has_value(), c.area.has_value()) << c.to.x;
        if (!c.area) continue;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(links.new_link_request->area[i], (*c.area)[i], 1e-3) << c.to.x << " " << i;
    }
}

TEST_F(LinksTool, ASecondaryClickOnALinkSelectsItAndNamesItForTheMenu) {
    right_click({150, 50});
    EXPECT_EQ(links.selected_link, kFirst);
    EXPECT_EQ(links.menu_link, kFirst) << "the page menu opened for it";
    EXPECT_FALSE(links.link_menu_target) << "taken by the menu";
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 1);
}

TEST_F(LinksTool, TheSelectToolsSecondaryClickNamesTheLinkButSelectsNothing) {
    use(PageTool::Select);
    right_click({250, 50});
    EXPECT_EQ(links.menu_link, kSecond);
    EXPECT_FALSE(links.selected_link);
}

TEST_F(LinksTool, AMenuOpenedOffEveryLinkIsForNoLink) {
    for (const PageTool tool : {PageTool::Link, PageTool::Select}) {
        use(tool);
        links.menu_link = kFirst;  // from an earlier menu
        right_click({350, 250});
        EXPECT_FALSE(links.menu_link);
        EXPECT_FALSE(links.selected_link);
        EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 1);
        f.click({10, 10});  // beside the menu, which closes
        idle(2);
    }
}

TEST_F(LinksTool, NothingHappensOnADocumentThatCannotBeChanged) {
    for (const PageTool tool : {PageTool::Link, PageTool::Select}) {
        use(tool);
        f.allowed = false;
        forget_clicks();
        f.click({50, 50});
        f.click({50, 50});
        right_click({150, 50});
        f.drag_via({350, 50}, {350, 100}, {380, 200});
        EXPECT_FALSE(links.selected_link);
        EXPECT_FALSE(links.link_edit_request);
        EXPECT_FALSE(links.menu_link);
        EXPECT_FALSE(links.new_link_request);
        EXPECT_FALSE(links.link_drag);
    }
}

TEST_F(LinksTool, TheSelectedLinkIsFramedWiderAndInFullColour) {
    f.click({250, 50});  // the second link
    const ImDrawList& draw = f.frame(std::nullopt, false);
    const Color32 other = scale(kLinkFrameColour, kOtherLinkFactor);
    EXPECT_EQ(other, (Color32{12, 69, 138, 153}));
    const auto first = testing::colour_bounds(draw, other);
    const auto second = testing::colour_bounds(draw, kLinkFrameColour);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Both strokes lie outside the areas, the selected one twice as wide;
    // the toolkit's smoothing reaches half a point further.
    const ViewPoint a = f.screen({20, 38}), b = f.screen({200, 60});
    EXPECT_TRUE(testing::near(*first, {a.x - 1.5f, a.y - 1.5f, b.x + 1.5f, b.y + 1.5f}, 0.25f))
        << first->min_x - a.x << " " << b.x - first->max_x;
    const ViewPoint c = f.screen({100, 20}), d = f.screen({300, 100});
    EXPECT_TRUE(testing::near(*second, {c.x - 2.5f, c.y - 2.5f, d.x + 2.5f, d.y + 2.5f}, 0.25f))
        << second->min_x - c.x << " " << d.x - second->max_x;
}

TEST_F(LinksTool, TheAreaBeingDrawnIsFilledAndFramed) {
    f.press_and_move({320, 150}, {380, 250});
    const ImDrawList& draw = f.frame(ViewPoint{390, 260}, true);
    const auto fill = testing::filled_bounds(draw, kNewLinkFill);
    ASSERT_TRUE(fill);
    const ViewPoint a = f.screen({320, 150}), b = f.screen({390, 260});
    EXPECT_TRUE(testing::near(*fill, {a.x, a.y, b.x, b.y}, 1.0f));
    const auto stroke = testing::colour_bounds(draw, kLinkFrameColour);
    ASSERT_TRUE(stroke) << "framed in the links' blue";
    // A point wide inside the area, and half a point of smoothing.
    EXPECT_TRUE(testing::near(*stroke, {a.x - 0.5f, a.y - 0.5f, b.x + 0.5f, b.y + 0.5f}, 0.25f))
        << stroke->min_x - a.x << " " << b.y - stroke->max_y;
}

}  // namespace
}  // namespace ts::ui

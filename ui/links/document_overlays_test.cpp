// The page overlays' inputs the document view builds for the tool, through
// frames of the page painter.
#include "ui/links/document_overlays.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/canvas/page_marks.hpp"
#include "ui/canvas/testing/overlay_frames.hpp"
#include "ui/comments/comment_layer_state.hpp"

namespace ts::ui {
namespace {

// Keeps one app, tab and set of overlay frames for a whole test, so a tool or drag set for one
// hover stays until it is replaced. The page is 400 by 300, and the tab's view session gets the
// same pages as the frames that draw it.
struct OverlayInputs : ::testing::Test {
    App app = default_app();
    DocumentTab tab;
    testing::OverlayFrames f;
    std::vector<SignatureMark> signatures;

    void SetUp() override {
        f.lay_out(testing::pages_of(1, 400, 300));
        tab.view_session.pages = f.pages;
        f.frame();  // the page area's window exists before the pointer is over it
    }
    // The tip over PDF point (x, y) of the page, with the inputs built for
    // the tool.
    std::optional<std::string> hover(PageTool tool, float x, float y) {
        app.workspace.page_tool = tool;
        // The inputs are rebuilt for each hover because they depend on the tool just set. No
        // session is passed, so links and comments come only from what a test puts into the tab's
        // view session.
        f.tools = page_tool_inputs(app.workspace, app.comment_tools, in_modal_state(app), tab,
                                   nullptr, signatures);
        // PDF heights count up from the bottom and the screen's count down from the top, so the
        // point (100, 75) is looked up at 300 - 75 = 225 from the top.
        f.hover(f.screen(0, {x, 300 - y}));
        f.frame();
        return f.area.overlays.hover_tip.text;
    }
    bool pointing_hand() const { return f.shape == PointerShape::PointingHand; }
};

PageTool comment_tool(CommentKind kind) {
    return comment_page_tool(static_cast<std::uint8_t>(kind));
}

TEST_F(OverlayInputs, FillSignMakesLinksInert) {
    tab.view_session.link_areas = {
        {{LinkAction::Uri{"https://example.org"}}, 0, {50, 50, 150, 100}}};
    // The select tool goes first to show that the area from (50, 50) to (150, 100) is hit at (100,
    // 75). Without that, the missing tip under FillSign could just mean the pointer was beside the
    // link.
    EXPECT_EQ(hover(PageTool::Select, 100, 75), "https://example.org");
    EXPECT_TRUE(pointing_hand());
    EXPECT_FALSE(hover(PageTool{PageToolKind::FillSign}, 100, 75));
    EXPECT_FALSE(pointing_hand());
}

TEST_F(OverlayInputs, InkTheEraserAndACommentDragHideCommentTips) {
    // The comment covers the whole page, so the pointer at (200, 150) is over it in each case and
    // only the tool or the drag can hide the tip.
    tab.view_session.comment_areas = {{"Square", "Ann", "look", {}, 0, {0, 0, 400, 300}, false}};
    struct Case {
        const char* what;
        PageTool tool;
        CommentDrag drag;
        bool tip;
    };
    const Case cases[] = {
        {"select tool", PageTool::Select, {}, true},
        {"rectangle tool", comment_tool(CommentKind::Rectangle), {}, true},
        {"ink tool", comment_tool(CommentKind::Drawing), {}, false},
        {"eraser", comment_tool(CommentKind::Eraser), {}, false},
        {"a comment moved", PageTool::Select, CommentMove{0, 0, {}}, false},
        {"a rectangle drawn", comment_tool(CommentKind::Rectangle),
         CommentTrail{CommentKind::Rectangle, 0, {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in each case, even to an empty drag, because the tab is shared by the loop and a
        // drag left from an earlier case would hide the tip in a later one.
        tool_record<CommentLayerState>(tab).drag = c.drag;
        EXPECT_EQ(hover(c.tool, 200, 150),
                  c.tip ? std::optional<std::string>("Ann\nlook") : std::nullopt);
    }
}

}  // namespace
}  // namespace ts::ui

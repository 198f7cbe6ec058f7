/*
 * Drives the app frame by frame and reads the outcome back from ImGui's window list and from the
 * app's own documents and workspace. Shortcuts and state changes made between frames show up once
 * the next frame has run, so a check follows a call to frame(). Geometry is compared with the view
 * rectangle of a tab, which drawing that tab fills in.
 */
#include "ui/chrome/quick_bar.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/chrome/tool_choice.hpp"
#include "ui/chrome/zoom_steps.hpp"
#include "ui/testing/app_frames.hpp"

namespace ts::ui {
namespace {

// ImGui keeps a window in its list after the code stops drawing it, so finding the name is not
// enough. Active tells whether the last frame began the window; null therefore covers both a
// window never made and one no longer drawn.
const ImGuiWindow* drawn_window(const char* name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window && window->Active ? window : nullptr;
}

// The order matters: the view state is built from the pages, so they are set first, and both are
// in place before the first frame. That frame is run here so a test can read a drawn layout at
// once. Five pages make 4 the last page index.
struct DocumentFrames : AppFrames {
    DocumentFrames() {
        add_document("a.pdf");
        app.documents.tabs[0].pages = testing::pages_of(5);
        app.documents.tabs[0].view =
            new_view_state(app.documents.tabs[0].pages, app.documents.default_view);
        app.documents.active_tab = 0;
        start();
        frame();
    }
};

TEST(QuickBar, FloatsOverTheViewAreaExceptInReadMode) {
    DocumentFrames frames;
    const ImGuiWindow* bar = drawn_window("quick-bar");
    ASSERT_NE(bar, nullptr);
    const ViewRect& area = frames.app.documents.tabs[0].view.visible_rect;
    EXPECT_EQ(bar->Pos.x, area.min_x + kQuickBarInset);
    EXPECT_EQ(bar->Pos.y, area.min_y + kQuickBarInset);
    // Select, Hand, three groups and Fill & Sign, 2 apart, inside a 6-point margin.
    EXPECT_EQ(bar->Size.x, 32.0f + 12.0f);
    // 192 for the buttons, 10 for the gaps and 12 for the margins make 214.
    EXPECT_EQ(bar->Size.y, 6 * 32.0f + 5 * 2.0f + 12.0f);

    frames.app.workspace.mode = WorkspaceMode::Read;
    frames.frame();
    EXPECT_EQ(drawn_window("quick-bar"), nullptr);
}

// Side by side, both documents are drawn in one frame: one bar, over the
// first half, rather than a second Begin moving the window to the other.
TEST(QuickBar, ShowsOnceOverTheFirstHalfOfAComparison) {
    AppFrames frames;
    for (const char* name : {"old.pdf", "new.pdf"}) {
        const std::size_t tab = frames.add_document(name);
        frames.app.documents.tabs[tab].pages = testing::pages_of(2);
        frames.app.documents.tabs[tab].view =
            new_view_state(frames.app.documents.tabs[tab].pages, frames.app.documents.default_view);
    }
    CompareState& compare = frames.app.panels.compare;
    compare.older = frames.app.documents.tabs[0].document_id;
    compare.newer = frames.app.documents.tabs[1].document_id;
    // The result is declared present by hand, so no comparison has to run before the split view
    // appears.
    compare.has_result = compare.show = true;
    // The second document is the active one, so a bar that followed the active tab would land on
    // the right half and fail the position check.
    frames.app.documents.active_tab = 1;
    frames.start();
    frames.frame();
    frames.frame();
    const ViewRect& left = frames.app.documents.tabs[0].view.visible_rect;
    const ViewRect& right = frames.app.documents.tabs[1].view.visible_rect;
    // Without two separate halves the position check below would prove nothing, hence an assertion
    // that stops the test.
    ASSERT_GT(right.min_x, left.max_x) << "both halves were drawn";
    const ImGuiWindow* bar = drawn_window("quick-bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Pos.x, left.min_x + kQuickBarInset);
}

TEST(QuickBar, TheFrameRunsTheViewKeysOncePerFrame) {
    DocumentFrames frames;
    const float fitted = frames.app.documents.tabs[0].view.zoom;
    // Both presses come before a single frame, yet the zoom is expected to rise by one preset from
    // the fitted value.
    frames.shell.press_shortcut(GLFW_KEY_EQUAL, GLFW_MOD_CONTROL);
    frames.shell.press_shortcut(GLFW_KEY_EQUAL, GLFW_MOD_CONTROL);
    frames.frame();
    EXPECT_EQ(frames.app.documents.tabs[0].view.zoom, next_zoom_preset(fitted, true)) << "one step";
    EXPECT_EQ(frames.app.documents.tabs[0].view.zoom_mode, ZoomMode::Custom);
    // Page 1 is planted as an older entry to expose a key handled twice. End goes from page 0 to
    // page 4; one step back returns to 0 and leaves 4 as the forward entry, whereas a second step
    // would go on to page 1.
    frames.app.documents.tabs[0].view.back_history = {1};
    frames.shell.press_shortcut(GLFW_KEY_END, 0);
    frames.frame();
    EXPECT_EQ(frames.app.documents.tabs[0].view.current_page, 4u);
    frames.shell.press_shortcut(GLFW_KEY_LEFT_BRACKET, GLFW_MOD_CONTROL);
    frames.frame();
    EXPECT_EQ(frames.app.documents.tabs[0].view.current_page, 0u) << "one step back, not two";
    EXPECT_EQ(frames.app.documents.tabs[0].view.forward_history, (std::vector<std::uint64_t>{4}));
}

TEST(QuickBar, TheHandKeyMovesTheSelectionToTheHandButton) {
    DocumentFrames frames;
    // Checked first so that Hand at the end can only come from the key.
    EXPECT_EQ(active_tool(frames.app.workspace), ActiveTool::Select);
    frames.shell.press_shortcut(GLFW_KEY_H, 0);
    frames.frame();
    EXPECT_EQ(active_tool(frames.app.workspace), ActiveTool::Hand);
}

}  // namespace
}  // namespace ts::ui

// A drop-down opens under the button that opened it (above it where the
// window has no room below), lined up with one of the button's edges and
// inside the window, as a combo's list does; not at the pointer, where it
// lay over the button itself.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/chrome/side_panel.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {
namespace {

// One case of the test: `show` prepares the app before its first frame, `button` must equal the
// recorded label exactly, and `where` only names the case in failure output.
struct DropDown {
    const char* where;
    std::function<void(App&)> show;
    const char* button;  // the label the widget tree records for it
};

// Finds a button by drawing one more frame with widget recording on and searching the recorded
// tree. The result holds only while the layout stays put, so the click should follow directly.
std::optional<ImRect> button_rect(AppFrames& frames, std::string_view label) {
    ImGuiContext* context = frames.shell.context().imgui();
    start_widget_recording(context);
    frames.frame();
    const WidgetTree tree = take_widget_tree(context);
    stop_widget_recording(context);
    for (const auto& [id, node] : tree.nodes) {
        // The same label can also belong to plain text or a disabled widget; only an enabled,
        // clickable node with bounds can be clicked.
        if (node.label != label || !node.bounds || !node.clickable || node.disabled) continue;
        const WidgetRect& b = *node.bounds;
        return ImRect(float(b.x0), float(b.y0), float(b.x1), float(b.y1));
    }
    return std::nullopt;
}

// The drop-down a click on `button` opened, once the window would sleep.
std::optional<ImRect> opened_by(AppFrames& frames, const ImRect& button) {
    frames.shell.click(button.GetCenter());
    // ImGui may need more than one frame to size and place a new popup, so its rectangle is read
    // only after the window has settled.
    frames.frames_until_idle(std::chrono::milliseconds(50), 30);
    const ImGuiContext& g = *frames.shell.context().imgui();
    // The last entry is the innermost open popup. Its Window stays null until the popup has been
    // drawn, so an opened but undrawn one counts as nothing opened.
    if (g.OpenPopupStack.empty() || g.OpenPopupStack.back().Window == nullptr)
        return std::nullopt;
    return g.OpenPopupStack.back().Window->Rect();
}

// Checks the vertical and horizontal placement separately, each allowing one pixel for rounding.
// For a button spanning y 100 to 124, a list starting at 124.6 passes as below, while one starting
// at 126 fails unless it ends at the button's top.
void expect_hung_from(const ImRect& list, const ImRect& button, ImVec2 window) {
    const bool below = std::abs(list.Min.y - button.Max.y) <= 1.0f;
    const bool above = std::abs(list.Max.y - button.Min.y) <= 1.0f;
    EXPECT_TRUE(below || above) << "list " << list.Min.y << "–" << list.Max.y << ", button "
                                << button.Min.y << "–" << button.Max.y;
    const bool left = std::abs(list.Min.x - button.Min.x) <= 1.0f;
    const bool right = std::abs(list.Max.x - button.Max.x) <= 1.0f;
    EXPECT_TRUE(left || right) << "list " << list.Min.x << "–" << list.Max.x << ", button "
                               << button.Min.x << "–" << button.Max.x;
    // Contains includes the borders, so a list that touches the window's edge still passes.
    EXPECT_TRUE(ImRect(ImVec2(0, 0), window).Contains(list)) << "inside the window";
}

TEST(DropDowns, EachOpensUnderItsButtonInsideTheWindow) {
    // Builds a setup function for a given panel. The panel is captured by value because the
    // returned function runs long after this call has ended.
    const auto side_panel = [](SidePanel panel) {
        return [panel](App& app) {
            testing::open_one_text_page(app);
            show_side_panel(app.workspace, static_cast<std::uint8_t>(panel));
        };
    };
    const auto organize = [](App& app) {
        testing::open_one_text_page(app);
        open_tools_pane(area_scope(app), "organize");
    };
    const auto combine = [](App& app) {
        testing::open_one_text_page(app);
        show_combine_tab(app.documents);
    };
    const DropDown drop_downs[] = {
        {"the mode bar", [](App&) {}, "Menu"},
        {"the mode bar over a document", [](App& app) { testing::open_one_text_page(app); },
         "Menu"},
        {"the Comments panel", side_panel(SidePanel::Comments), "More options"},
        {"the Comments panel", side_panel(SidePanel::Comments), "Filter comments"},
        {"the Bookmarks panel", side_panel(SidePanel::Bookmarks), "Bookmark options"},
        {"the Organize pane", organize, "Insert"},
        {"the Organize pane", organize, "Select pages"},
        {"the Combine view", combine, "More ways to add files"},
        {"the Combine view", combine, "Add open documents"},
    };
    // The nine cases run at both sizes, eighteen in all; the smaller window leaves less room below
    // and beside the buttons.
    for (const ImVec2 window : {ImVec2(1440.0f, 900.0f), ImVec2(820.0f, 520.0f)}) {
        for (const DropDown& drop_down : drop_downs) {
            SCOPED_TRACE(std::string(drop_down.where) + ", " + drop_down.button + ", window " +
                         std::to_string(int(window.x)) + " wide");
            // A new app for each case, so no panel or popup left open by one can affect the next.
            AppFrames frames{FakeShell(window)};
            drop_down.show(frames.app);
            frames.start();
            frames.frames_until_idle(std::chrono::milliseconds(50), 30);
            const auto button = button_rect(frames, drop_down.button);
            // An assertion that ends the test, because the next step dereferences the rectangle;
            // the cases after it are then not run.
            ASSERT_TRUE(button) << "no such button shown";
            const auto list = opened_by(frames, *button);
            ASSERT_TRUE(list) << "nothing opened";
            expect_hung_from(*list, *button, window);
        }
    }
}

}  // namespace
}  // namespace ts::ui

/*
 * Draws app frames with the docked workspace and compares the ImGui windows they leave behind with
 * the docking state stored in the app. DockedFrames fills the documents and workspace flags, then
 * starts the frames; a test changes the state or moves the pointer, draws again, and reads both
 * sides. Panel windows are found through the id that dock_panel_id derives from dock_id. The split
 * path test and the refused operation test call the layout functions directly and draw nothing.
 */
#include "ui/docking/dock_layout.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstdio>

#include "ui/chrome/side_panel.hpp"
#include "ui/docking/dock_area.hpp"
#include "ui/docking/dock_frame.hpp"
#include "ui/docking/dock_json.hpp"
#include "ui/testing/app_frames.hpp"

namespace ts::ui {
namespace {

bool same(ImVec2 a, ImVec2 b) { return a.x == b.x && a.y == b.y; }

using dock::DockNode;
using dock::SplitAxis;
using dock::SplitSize;
using dock::SplitSizeKind;

// The body window of a panel drawn this frame, if any.
const ImGuiWindow* body_window(PanelId panel) {
    // ImGui names a child window opened by id alone with its parent's name, a slash and the id in
    // eight hex digits, so the end of the name identifies the panel wherever it is docked. Slash,
    // digits and terminator take 10 bytes.
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "/%08X", dock_panel_id(dock_id(), "body", panel));
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        const std::string_view name(window->Name);
        // The context keeps windows of earlier frames. Without the Active test a panel that is no
        // longer drawn would still be found, with its last size.
        if (window->Active && name.ends_with(suffix)) return window;
    }
    return nullptr;
}

// Gives -1 for a panel that is not drawn, so a width check fails with a readable value instead of
// reading through null.
float body_width(PanelId panel) {
    const ImGuiWindow* window = body_window(panel);
    return window ? window->Size.x : -1;
}

// Reads the stored layout, not the drawn one. The root must be present and be a split; std::get
// throws for a group.
SplitSize root_size(const App& app) {
    return std::get<DockNode::Split>(app.docking.layout.root->value).size;
}

// A document open in the docked workspace with the comments side panel.
struct DockedFrames : AppFrames {
    // The state is complete before start(), and the tests read window sizes straight after
    // construction. Passing false leaves the app without a document, which gives the home page.
    explicit DockedFrames(bool document = true) {
        if (document) {
            add_document("a.pdf");
            app.documents.active_tab = 0;
        }
        app.workspace.mode = WorkspaceMode::Edit;
        app.workspace.side_panel = static_cast<std::uint8_t>(SidePanel::Comments);
        start();
    }
    // The x of the root split's gap, from the tools body's right edge.
    float root_gap_x() const {
        // Needs the tools pane drawn to the left of the gap. The 2 added to its right edge puts
        // the pointer inside the gap. Call it again for a second drag, because the first one moves
        // the gap.
        const ImGuiWindow* tools = body_window(PanelId::Tools);
        return tools->Pos.x + tools->Size.x + 2;
    }
    // Gives each pointer change a frame of its own, because the widgets see only the pointer state
    // present when a frame is drawn. The pointer first rests on the handle so that it is hovered
    // before the button comes into play.
    void drag_by(ImVec2 from, float dx) {
        shell.move_pointer(from);
        frame();
        shell.click(from);
        frame();
        shell.click({from.x + dx, from.y});
        frame();
        shell.move_pointer({from.x + dx, from.y});
        frame();
    }
};

TEST(DockLayout, DefaultLayoutAndARootHandleDrag) {
    DockedFrames frames;
    EXPECT_FLOAT_EQ(body_width(PanelId::Tools), 272);
    EXPECT_FLOAT_EQ(body_width(PanelId::Inspector), 330);
    ASSERT_NE(body_window(PanelId::Canvas), nullptr);
    const float y = body_window(PanelId::Tools)->Pos.y + 200;

    // 272 + 40 = 312. The split stays FixedFirst, so the size still counts the width of the first
    // child.
    frames.drag_by({frames.root_gap_x(), y}, 40);
    EXPECT_EQ(root_size(frames.app), (SplitSize{SplitSizeKind::FixedFirst, 312}));
    EXPECT_FLOAT_EQ(body_width(PanelId::Tools), 312) << "the next frame shows it";
    EXPECT_FALSE(frames.app.notice.notice);

    // 312 + 900 would be 1212, so the drag is cut off at the limit of 520.
    frames.drag_by({frames.root_gap_x(), y}, 900);
    EXPECT_EQ(root_size(frames.app), (SplitSize{SplitSizeKind::FixedFirst, 520}))
        << "the tools pane's widest";
}

TEST(DockLayout, HomePageHidesTheInspectorButKeepsIt) {
    DockedFrames frames(false);
    // The inspector is missing from the drawn copy while the stored layout still shows it.
    EXPECT_EQ(body_window(PanelId::Inspector), nullptr);
    EXPECT_TRUE(panel_shown(frames.app.docking, PanelId::Inspector));
    const float y = body_window(PanelId::Tools)->Pos.y + 200;
    // The handle belongs to the drawn copy, but the new size has to arrive in the stored layout
    // without the copy's closed inspector coming along with it.
    frames.drag_by({frames.root_gap_x(), y}, 40);
    EXPECT_EQ(root_size(frames.app), (SplitSize{SplitSizeKind::FixedFirst, 312}));
    EXPECT_TRUE(panel_shown(frames.app.docking, PanelId::Inspector));
}

TEST(DockLayout, ResizePathOfTheShownSplit) {
    dock::Layout stored;
    // The root cuts the inspector off on the right, and its first child divides tools from canvas.
    stored.root = dock::split_node(
        SplitAxis::Horizontal, {SplitSizeKind::FixedSecond, 330},
        dock::split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedFirst, 272},
                         dock::tabs_node({PanelId::Tools}), dock::tabs_node({PanelId::Canvas})),
        dock::tabs_node({PanelId::Inspector}));
    dock::Layout display = stored;
    // Closing the inspector leaves the root with one child, which takes its place. The split at {}
    // in the copy is therefore the one at {false} in the stored layout, where false means the
    // first child.
    dock::apply_layout_operation(display, {dock::DockOperation::Close{PanelId::Inspector}},
                                 dock::kUnchecked);
    EXPECT_EQ(stored_split_path(display, {}, stored), (std::vector<bool>{false}));
    EXPECT_EQ(stored_split_path(display, {true}, stored), std::nullopt) << "a group";
    const dock::Layout empty;
    EXPECT_EQ(stored_split_path(empty, {}, stored), std::nullopt);
}

TEST(DockLayout, FloatingWindowOffScreenIsDrawnInside) {
    DockedFrames frames;
    ASSERT_TRUE(run_dock_operation(
        frames.app.docking, {dock::DockOperation::Float{PanelId::Tools, {-400, 3000, 300, 240}}}));
    const dock::Layout before = frames.app.docking.layout;
    frames.frame();
    frames.frame();
    const ImGuiWindow* window = ImGui::FindWindowByName("tessolan-docking##floating-tools");
    ASSERT_NE(window, nullptr);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // x goes from -400 to 0, and y from 3000 to the height at which the 240 high window ends at
    // the bottom edge.
    EXPECT_TRUE(same(window->Pos, {0, display.y - 240}));
    EXPECT_EQ(frames.app.docking.layout, before) << "the stored rectangle is kept";
}

TEST(DockLayout, AWindowMovedByItsGripGoesBackWhenTheWindowLosesFocus) {
    DockedFrames frames;
    const dock::DockRect start{200, 300, 300, 240};
    ASSERT_TRUE(run_dock_operation(frames.app.docking,
                                   {dock::DockOperation::Float{PanelId::Tools, start}}));
    const auto tools_rect = [&] { return frames.app.docking.layout.floating.at(0).rect; };
    // 5 right of and 10 below the corner of the start rectangle.
    const ImVec2 grip{205, 310};
    frames.shell.move_pointer(grip);
    frames.frame();
    frames.frame();
    // The button goes down on the grip itself; the next two positions then move the window while
    // it is held.
    for (const ImVec2 at : {grip, ImVec2{255, 330}, ImVec2{265, 340}}) {
        frames.shell.hold_pointer(at);
        frames.frame();
    }
    // The stored rectangle already changes during the move, so going back depends on the start
    // rectangle having been remembered.
    ASSERT_NE(tools_rect(), start) << "the grip moved the window";
    // The shell releases the button as the window loses focus.
    frames.shell.context().viewport().focused = false;
    frames.frame();
    EXPECT_EQ(tools_rect(), start);
}

TEST(DockLayout, ARefusedOperationLeavesANoticeAndTheNextOneApplies) {
    App app = default_app();
    app.documents.active_tab = 0;
    using Op = dock::DockOperation;
    const std::vector<Op> ops{{Op::Float{PanelId::Canvas, {10, 10, 300, 300}}},
                              {Op::ResizeSplit{{}, {SplitSizeKind::FixedFirst, 300}}}};
    // The first operation is refused and the second, with the empty path of the root split, must
    // still run in the same call.
    apply_frame_operations(app.docking, area_scope(app), app.docking.layout, ops);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_EQ(*app.notice.notice,
              "Panel move was not applied: this panel does not allow the requested docking "
              "operation");
    EXPECT_EQ(root_size(app), (SplitSize{SplitSizeKind::FixedFirst, 300}));
}

TEST(DockLayout, BrokenStateIsReplacedWithANotice) {
    DockedFrames frames;
    // A tab group that holds the canvas together with another panel breaks a layout rule, and the
    // next frame replaces the layout with the default one.
    frames.app.docking.layout.root = dock::tabs_node({PanelId::Canvas, PanelId::Tools});
    frames.frame();
    ASSERT_TRUE(frames.app.notice.notice);
    EXPECT_EQ(*frames.app.notice.notice,
              "Panel layout could not be restored: The document view cannot share a tab group");
    EXPECT_EQ(frames.app.docking.layout, default_dock_layout().layout);
}

}  // namespace
}  // namespace ts::ui

/*
 * Draws dock areas frame by frame with simulated pointer, keyboard and focus input, then checks
 * the returned operations, the rectangles drawn and the widgets reported. Most tests pass a Layout
 * through the fixture's frame or drag, while those about a single stack or tab group call
 * show_stack or show_tab_group inside a host window and read the groups left in DockFrameState.
 * Operations are compared but not applied to the layout, so a repeated drag or key press starts
 * again from the same stored sizes. The expected pixels rest on 26 pixel headers, 4 pixel split
 * handles and, where a test gives no size, a 1000 by 700 area.
 */
#include "ui/docking/dock_area.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/docking/dock_test_frames.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/toolkit/memory.hpp"

namespace ts::ui {
namespace {

using namespace dock_test;

// A path holds the branch taken at each split on the way down from the root: false for the first
// child, true for the second. The root split's own path is therefore empty, and {true, false} is
// the split in the upper half of the right side.
TEST(DockTree, HandlesCarryTheirSplitsPaths) {
    DockFrames f;
    Layout layout;
    // [] splits at x 498; [1] at y 348 on the right; [1, 0] at x 749 above it.
    layout.root =
        split(SplitAxis::Horizontal, dock::tabs_node({C}),
              split(SplitAxis::Vertical,
                    split(SplitAxis::Horizontal, dock::tabs_node({T}), dock::tabs_node({I})),
                    DockNode{}));
    f.frame(layout);
    struct Case {
        ImVec2 at;
        ImVec2 by;
        std::vector<bool> path;
    };
    // Each point is the middle of a handle. The root's starts at (1000 - 4) / 2 = 498, so its
    // middle is 500, and the vertical one starts at (700 - 4) / 2 = 348, with its middle at 350.
    // The right side begins at 502 and is 498 wide, which puts the inner handle at 502 + 247 = 749
    // and its middle at 751.
    const Case cases[] = {
        {{500, 600}, {20, 0}, {}},
        {{900, 350}, {0, 20}, {true}},
        {{751, 100}, {20, 0}, {true, false}},
    };
    for (const Case& c : cases) {
        const auto ops = f.drag(layout, c.at, c.by);
        ASSERT_EQ(ops.size(), 1u);
        const auto* resize = std::get_if<DockOperation::ResizeSplit>(&ops[0].value);
        ASSERT_NE(resize, nullptr);
        EXPECT_EQ(resize->path, c.path);
        EXPECT_EQ(resize->size.kind, SplitSizeKind::Ratio);
    }
}

TEST(DockTree, ADragPastTheLimitsEmitsTheirEnd) {
    DockFrames f;
    // The limits read minimum width, minimum height, maximum width, maximum height, so the tools
    // panel may be 100 to 300 wide with no upper bound on its height.
    f.tools_limits = PanelSizeLimits{100, 0, 300, dock::kUnbounded};
    Layout layout;
    layout.root = dock::split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedFirst, 200},
                                   dock::tabs_node({T}), dock::tabs_node({I}));
    // The pointer asks for 200 + 600 = 800, which is cut to the panel's maximum of 300 before the
    // operation is emitted. The stored size thus never needs a correction after a drag like this
    // one.
    const auto ops = f.drag(layout, {202, 300}, {600, 0});
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(std::get<DockOperation::ResizeSplit>(ops[0].value).size,
              (SplitSize{SplitSizeKind::FixedFirst, 300}));
    // A stored extent past the maximum is drawn at the maximum, unchanged.
    layout.root = dock::split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedFirst, 800},
                                   dock::tabs_node({T}), dock::tabs_node({I}));
    // Fitting the stored 800 to the limit happens only in drawing. An operation here would rewrite
    // the user's layout without any action of theirs.
    EXPECT_TRUE(f.frame(layout).empty());
    EXPECT_FLOAT_EQ(f.viewer.bodies[T].GetWidth(), 300);
}

// The arrows move a handle the keyboard moved to, and not one the pointer
// dragged: then they stay the page's (they turned its pages and resized the
// panels at once).
TEST(DockTree, ArrowKeysMoveAHandleTheKeyboardMovedToByEight) {
    DockFrames f;
    Layout layout;
    layout.root = dock::split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedFirst, 272},
                                   dock::tabs_node({T}), dock::tabs_node({C}));
    ImGuiIO& io = ImGui::GetIO();
    // Holds the key down for one frame and up for the next, so that each call is a fresh press.
    // Only the operations of the frame with the key down are returned.
    const auto arrow = [&](ImGuiKey key) {
        io.KeyMap[key] = key;
        io.KeysDown[key] = true;
        const auto ops = f.frame(layout);
        io.KeysDown[key] = false;
        f.frame(layout);
        return ops;
    };
    const ImGuiID handle = dock_path_id(f.id, {});
    // A press and release without movement gives the handle the focus through the pointer and
    // leaves its size alone. The handle covers x 272 to 276, hence 274.
    f.drag(layout, {274, 300}, {0, 0});
    ASSERT_EQ(ImGui::GetCurrentContext()->NavId, handle) << "the pressed handle has the focus";
    EXPECT_TRUE(arrow(ImGuiKey_RightArrow).empty()) << "after the pointer, the arrows are the page's";

    // Tab on from the handle, and round to it again.
    f.keys.record(GLFW_KEY_TAB, GLFW_PRESS, 0);
    // This first Tab has to come before the loop: NavId still equals the handle after the click,
    // so the loop would otherwise end at once with the focus still the pointer's.
    f.frame(layout);
    // The bound of 12 lets the test fail at the assertion below, instead of hanging, if Tab stops
    // reaching the handle.
    for (int i = 0; i < 12 && ImGui::GetCurrentContext()->NavId != handle; ++i) {
        f.keys.record(GLFW_KEY_TAB, GLFW_PRESS, 0);
        f.frame(layout);
    }
    ASSERT_EQ(ImGui::GetCurrentContext()->NavId, handle) << "Tab reaches the handle";
    ASSERT_TRUE(keyboard_focus_shown());
    // Both steps start from the stored 272, as the layout does not take in the first result: 272 +
    // 8 = 280 and 272 - 8 = 264.
    for (const auto& [key, expected] :
         {std::pair{ImGuiKey_RightArrow, 280.0f}, {ImGuiKey_LeftArrow, 264.0f}}) {
        const auto ops = arrow(key);
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(std::get<DockOperation::ResizeSplit>(ops[0].value).size,
                  (SplitSize{SplitSizeKind::FixedFirst, expected}));
    }
}

TEST(DockStack, SharesTheFreeHeightByWeight) {
    // Two headers of 26 leave 452 - 52 = 400 for the bodies. Weights 1 and 3 then give 400 * 1 / 4
    // = 100 and 400 * 3 / 4 = 300.
    DockFrames f({400, 452});
    Layout layout;
    layout.root = DockNode::Stack{{{T, true, 1.0f}, {I, true, 3.0f}}};
    EXPECT_TRUE(f.frame(layout).empty());
    EXPECT_FLOAT_EQ(f.viewer.bodies[T].GetHeight(), 100);
    EXPECT_FLOAT_EQ(f.viewer.bodies[I].GetHeight(), 300);
    EXPECT_FLOAT_EQ(f.viewer.bodies[I].Min.y, 26 + 100 + 26);
}

// Weights change in proportion to pixels, and the sum of the two neighbours stays at 200. The free
// height is 1052 - 52 = 1000, so a pixel is worth 200 / 1000 = 0.2 of weight, and a drag by 50
// moves 10 from the lower entry to the upper.
TEST(DockStack, HandleMovesWeightBetweenNeighbours) {
    DockFrames f({400, 1052});
    // The minimum height of 120 pixels stops the long drag: the lower body keeps 120 * 0.2 = 24
    // and the upper takes the other 176, where 500 pixels would have left the lower with nothing.
    f.limits = {0, 120, dock::kUnbounded, dock::kUnbounded};
    Layout layout;
    layout.root = DockNode::Stack{{{T, true, 100.0f}, {I, true, 100.0f}}};
    for (const auto& [by, upper, lower] :
         {std::tuple{50.0f, 110.0f, 90.0f}, {500.0f, 176.0f, 24.0f}}) {
        // The first body ends at 26 + 500 = 526, so y 527 lies on the boundary between the two
        // entries.
        const auto ops = f.drag(layout, {200, 527}, {0, by});
        ASSERT_EQ(ops.size(), 2u) << by;
        EXPECT_EQ(ops[0], (DockOperation{DockOperation::ResizeStack{T, upper}}));
        EXPECT_EQ(ops[1], (DockOperation{DockOperation::ResizeStack{I, lower}}));
    }
}

// Headers shrink evenly when they do not all fit. Three need 78 pixels, so a height of 600 leaves
// them at 26, while a height of 60 gives each 60 / 3 = 20.
TEST(DockStack, HeadersOfClosedOrCrampedEntries) {
    DockFrames f;
    const Layout layout;
    const std::vector<dock::StackEntry> entries{{C, false, {}}, {T, false, {}}, {I, false, {}}};
    for (const auto& [height, header] : {std::pair{600.0f, 26.0f}, {60.0f, 20.0f}}) {
        // Each pass takes its own state, since the drawing appends to groups and the count of
        // three must cover one frame only.
        DockFrameState state = f.state(layout);
        f.viewer.bodies.clear();
        f.in_host([&] { show_stack(state, entries, {0, 0, 300, height}); });
        ASSERT_EQ(state.groups.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(state.groups[i].tab_strip->min_y, header * static_cast<float>(i));
            EXPECT_FLOAT_EQ(state.groups[i].tab_strip->height(), header);
        }
        EXPECT_TRUE(f.viewer.bodies.empty()) << "no bodies";
    }
}

TEST(DockTabs, DocumentAloneHasNoHeaderAndOverflowKeepsTheActiveTab) {
    DockFrames f;
    const Layout layout;
    DockFrameState state = f.state(layout);
    // The layout stays empty because the group is drawn directly. The document panel alone in a
    // docked group gets neither tab strip nor tabs, so its body starts at y 0; the tools panel
    // alone, just below, keeps its header and starts at 26.
    f.in_host([&] { show_tab_group(state, {C}, 0, {0, 0, 500, 400}, false); });
    ASSERT_EQ(state.groups.size(), 1u);
    EXPECT_FALSE(state.groups[0].tab_strip);
    EXPECT_TRUE(state.groups[0].tabs.empty());
    EXPECT_FLOAT_EQ(f.viewer.bodies[C].Min.y, 0) << "the body fills the rectangle";

    state = f.state(layout);
    f.in_host([&] { show_tab_group(state, {T}, 0, {0, 0, 500, 400}, false); });
    ASSERT_TRUE(state.groups[0].tab_strip);
    EXPECT_FLOAT_EQ(f.viewer.bodies[T].Min.y, 26);

    state = f.state(layout);
    // The active index 2 is C, the last in the list, yet it becomes the first record. The tabs
    // without room stay in the list with rectangles that cannot be drawn, so the record still
    // names all the group's panels.
    f.in_host([&] { show_tab_group(state, {T, I, C}, 2, {0, 0, 60, 400}, false); });
    const GroupRecord& record = state.groups[0];
    ASSERT_EQ(record.tabs.size(), 3u);
    EXPECT_EQ(record.tabs[0].panel, C) << "the active tab is shown";
    EXPECT_TRUE(dock::drawable(record.tabs[0].rect));
    EXPECT_FALSE(dock::drawable(record.tabs[1].rect));
    EXPECT_FALSE(dock::drawable(record.tabs[2].rect));
    // The end of the row is the right edge of the last tab that is drawn, which here is the first
    // slot. Without any slots it is the left edge of the strip, 5 in the next check.
    EXPECT_FLOAT_EQ(tab_row_end(record.tabs, 0, 60), record.tabs[0].rect.max_x);
    EXPECT_FLOAT_EQ(tab_row_end({}, 5, 60), 5);
}

// The header's tabs are tabs named by their panels' titles, selected while
// shown; a stack entry's collapse toggle is a check box of the same name,
// checked while the entry is open; the overflow button is "Panels". A click
// where the widget tree puts one does what the widget does.
TEST(DockHeaders, TellTheWidgetTreeTheirNamesWhereAClickLands) {
    const std::vector<dock::StackEntry> entries{{T, true, {}}, {I, false, {}}};
    const auto stack = [&](DockFrameState& s) { show_stack(s, entries, {0, 0, 300, 600}); };
    // Too narrow for three tabs: the active one and the overflow button.
    const auto group = [](DockFrameState& s) {
        show_tab_group(s, {T, I, C}, 2, {0, 0, 60, 400}, false);
    };
    const auto name = [](PanelId panel) { return std::string(panel_id_name(panel)); };
    // One widget to find by role and label, the state it must report, and the operations of a
    // click on its centre. An unset selected or toggled means that the widget must report none,
    // not that the value is ignored.
    struct Case {
        std::function<void(DockFrameState&)> draw;
        WidgetRole role;
        std::string label;
        std::optional<bool> selected;
        std::optional<WidgetToggle> toggled;
        std::vector<DockOperation> clicked;  // what a click emits
    };
    const Case cases[] = {
        {stack, WidgetRole::Tab, name(T), true, {}, {{DockOperation::Activate{T}}}},
        {stack, WidgetRole::Tab, name(I), false, {}, {{DockOperation::Activate{I}}}},
        {stack,
         WidgetRole::CheckBox,
         name(T),
         {},
         WidgetToggle::True,
         {{DockOperation::SetStackOpen{T, false}}}},
        {stack,
         WidgetRole::CheckBox,
         name(I),
         {},
         WidgetToggle::False,
         {{DockOperation::SetStackOpen{I, true}}}},
        {group, WidgetRole::Tab, name(C), true, {}, {{DockOperation::Activate{C}}}},
        {group, WidgetRole::Button, "Panels", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh fixture for each case keeps the focus, the pressed button and an opened popup of
        // one case out of the next.
        DockFrames f;
        const Layout layout;
        const testing::RecordedWidgets shown = testing::recorded_widgets(f.imgui.context(), [&] {
            DockFrameState state = f.state(layout);
            f.in_host([&] { c.draw(state); });
        });
        const WidgetNode* node = shown.only(c.role, c.label);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->clickable && node->focusable);
        EXPECT_EQ(node->selected, c.selected);
        EXPECT_EQ(node->toggled, c.toggled);
        EXPECT_EQ(click_at(f, layout, testing::centre_of(*node), c.draw), c.clicked);
        // The overflow button emits no operation, so its effect is seen only in the popup it
        // opens.
        if (c.role == WidgetRole::Button) {
            EXPECT_TRUE(ImGui::IsPopupOpen(dock_panel_id(f.id, "overflow", C), 0))
                << "the menu of the hidden panels";
        }
    }
}

// Positions and sizes are fitted at drawing time. The first window moves from x -500 to 0 and from
// y 900 to 700 - 200 = 500 with its size kept; the second is larger than the area, so it shrinks
// to 1000 by 700 and moves to the origin.
TEST(DockArea, FloatingWindowsStayOnTheScreen) {
    DockFrames f;
    Layout layout;
    layout.floating.push_back({{T}, 0, {-500, 900, 300, 200}});
    layout.floating.push_back({{I}, 0, {100, 100, 3000, 2000}});
    f.frame(layout);
    const ImGuiWindow* tools = ImGui::FindWindowByName("tessolan-docking##floating-tools");
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(same(tools->Pos, {0, 500}));
    EXPECT_TRUE(same(tools->Size, {300, 200}));
    const ImGuiWindow* inspector = ImGui::FindWindowByName("tessolan-docking##floating-inspector");
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(same(inspector->Pos, {0, 0}));
    EXPECT_TRUE(same(inspector->Size, {1000, 700}));
}

TEST(DockArea, GripResizesAFloatingWindow) {
    DockFrames f;
    Layout layout;
    layout.floating.push_back({{T}, 0, {100, 100, 300, 200}});
    // The window's corner is at (400, 300), and the drag takes hold 6 pixels inside it. The origin
    // stays in place and the width becomes 300 + 30 = 330, while the height, which would be 200 -
    // 400 = -200, stops at its lower bound.
    const auto ops = f.drag(layout, {394, 294}, {30, -400});
    ASSERT_EQ(ops.size(), 1u);
    // Never lower than the header height plus 20.
    EXPECT_EQ(ops[0], (DockOperation{DockOperation::MoveFloating{T, {100, 100, 330, 66}}}));
}

TEST(DockArea, EscapeOrLostFocusReturnsAGroupMovedByItsGrip) {
    Layout layout;
    layout.floating.push_back({{T}, 0, {100, 100, 300, 200}});
    const std::vector<DockOperation> back{{DockOperation::MoveFloating{T, {100, 100, 300, 200}}}};
    // After a move by the grip, a frame with the frame's Escape, focus and
    // button; the shell releases the button when the window loses focus.
    struct Case {
        const char* name;
        bool escape;
        bool focused;
        bool held;
        std::vector<DockOperation> expected;
    };
    // Escape or a lost focus emits the rectangle from before the move, even with the button still
    // held. A plain release emits nothing, because the last move has already been sent.
    const Case cases[] = {
        {"Escape", true, true, true, back},
        {"the focus lost", false, false, false, back},
        {"the focus lost, the button still held", false, false, true, back},
        {"released with the focus", false, true, false, {}},
    };
    for (const Case& c : cases) {
        DockFrames f;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {105, 110};
        io.MouseDown[0] = false;
        // A frame with the button up comes first, so that the next one sees a press over the grip
        // and not a button that was down all along.
        f.frame(layout);
        io.MouseDown[0] = true;
        f.frame(layout);
        io.MousePos = {155, 130};
        const auto moved = f.frame(layout);
        EXPECT_EQ(
            moved,
            (std::vector<DockOperation>{{DockOperation::MoveFloating{T, {150, 120, 300, 200}}}}))
            << c.name;
        io.KeyMap[ImGuiKey_Escape] = 27;
        io.KeysDown[27] = c.escape;
        f.window_focused = c.focused;
        io.MouseDown[0] = c.held;
        EXPECT_EQ(f.frame(layout), c.expected) << c.name;
        // The stored drag must be gone in every case; if it stayed, a later frame could go on
        // moving the window.
        EXPECT_EQ(
            memory_get<GroupDrag>(ImGui::GetCurrentContext(), dock_child_id(f.id, "group-drag")),
            nullptr)
            << c.name;
        io.KeysDown[27] = false;
        io.MouseDown[0] = false;
    }
}

// The handles that take drags tell the widget tree their names too: a
// split's handle an adjustable value, a floating window's corner and its
// group's grip buttons, each where a drag on it lands.
TEST(DockArea, HandlesAndGripsTellTheWidgetTreeTheirNamesWhereADragLands) {
    DockFrames f;
    Layout layout;
    layout.root = split(SplitAxis::Horizontal, dock::tabs_node({C}), dock::tabs_node({I}));
    layout.floating.push_back({{T}, 0, {100, 100, 300, 200}});
    const testing::RecordedWidgets shown =
        testing::recorded_widgets(f.imgui.context(), [&] { f.frame(layout); });
    const WidgetNode* handle = shown.only(WidgetRole::Slider, "Resize panels");
    const WidgetNode* corner = shown.only(WidgetRole::Button, "Resize panel window");
    const WidgetNode* grip = shown.only(WidgetRole::Button, "Move to group");
    ASSERT_TRUE(handle && corner && grip);
    EXPECT_TRUE(handle->value) << "its extent";
    // Each drag on a dock area as it was drawn.
    const auto drag = [&](const WidgetNode& node, ImVec2 by) {
        DockFrames fresh;
        return fresh.drag(layout, testing::centre_of(node), by);
    };
    const auto resized = drag(*handle, {20, 0});
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<DockOperation::ResizeSplit>(resized[0].value));
    const auto grown = drag(*corner, {30, 40});
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_EQ(grown[0], (DockOperation{DockOperation::MoveFloating{T, {100, 100, 330, 240}}}));
    const auto moved = drag(*grip, {50, 20});
    ASSERT_FALSE(moved.empty());
    // The drag may send a move in more than one frame, so only the last one, 100 + 50 and 100 +
    // 20, is compared.
    EXPECT_EQ(moved.back(), (DockOperation{DockOperation::MoveFloating{T, {150, 120, 300, 200}}}));
}

TEST(DockArea, BadStyleOrLayoutDrawsNothingAndClearsDrags) {
    DockFrames f;
    Layout layout;
    layout.root = dock::tabs_node({T});
    ImGuiContext* context = ImGui::GetCurrentContext();
    for (int bad = 0; bad < 2; ++bad) {
        // Puts a tab drag in memory as if one were under way, so that the null check below shows
        // the refused frame removed it.
        memory_insert(context, dock_child_id(f.id, "drag"), PanelDrag{});
        DockStyle style;
        Layout shown = layout;
        // Two separate reasons to draw nothing: a header height of zero, and a layout that holds
        // the same panel twice. The style is restored at the end of each pass, so the second fails
        // for its layout alone.
        if (bad == 0) f.style.header_height = 0;
        if (bad == 1) shown.root = dock::tabs_node({T, T});
        EXPECT_TRUE(f.frame(shown).empty());
        EXPECT_TRUE(f.viewer.bodies.empty());
        EXPECT_EQ(memory_get<PanelDrag>(context, dock_child_id(f.id, "drag")), nullptr);
        f.style = style;
    }
}

// A header adds 26 to both height limits of a group, 50 to 76 and 300 to 326, but not for the
// document alone. In a stack, the closed entry counts only its header. A horizontal split adds
// widths and the handle, 100 + 4 + 100 = 204 and 400 + 4 + 400 = 804, and takes the stricter
// heights: the larger minimum, 76, and the smaller maximum, 300.
TEST(DockLimits, GroupsStacksAndSplits) {
    DockFrames f;
    f.limits = {100, 50, 400, 300};
    const Layout layout;
    const DockFrameState state = f.state(layout);
    EXPECT_EQ(node_size_limits(state, dock::tabs_node({C})), (PanelSizeLimits{100, 50, 400, 300}));
    EXPECT_EQ(node_size_limits(state, dock::tabs_node({T})), (PanelSizeLimits{100, 76, 400, 326}));
    EXPECT_EQ(node_size_limits(state, DockNode{}), (PanelSizeLimits{0, 26, 1e6f, 1e6f}));
    EXPECT_EQ(node_size_limits(state, DockNode{DockNode::Stack{{{T, true, {}}, {I, false, {}}}}}),
              (PanelSizeLimits{100, 26 + 50 + 26, 400, 1e6f}));
    EXPECT_EQ(node_size_limits(state, dock::split_node(SplitAxis::Horizontal, {},
                                                       dock::tabs_node({C}), dock::tabs_node({T}))),
              (PanelSizeLimits{204, 76, 804, 300}));
}

}  // namespace
}  // namespace ts::ui

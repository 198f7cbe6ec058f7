#include "ui/docking/panel_menu.hpp"

#include <gtest/gtest.h>

#include <array>

#include "dock/tree.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/docking/dock_test_frames.hpp"

namespace ts::ui {
namespace {

using namespace dock_test;

TEST(PanelMenu, FloatedWindowIsMovedAndKeptOnTheScreen) {
    const Rect screen{0, 0, 1440, 900};
    struct Case {
        Rect area;
        Rect screen;
        Rect expected;
    };
    const Case cases[] = {
        {{10, 100, 310, 600}, screen, {34, 124, 334, 624}},
        // At the lower right corner: pushed back inside, its size kept.
        {{1140, 400, 1440, 900}, screen, {1140, 400, 1440, 900}},
        // Larger than the screen: the screen's size at its corner.
        {{0, 0, 2000, 1200}, screen, {0, 0, 1440, 900}},
        // No usable screen: only moved.
        {{10, 100, 310, 600}, {0, 0, 0, 0}, {34, 124, 334, 624}},
    };
    for (const Case& c : cases) {
        const Rect r = float_panel_rect(c.area, c.screen);
        EXPECT_EQ(
            (std::array{r.min_x, r.min_y, r.max_x, r.max_y}),
            (std::array{c.expected.min_x, c.expected.min_y, c.expected.max_x, c.expected.max_y}))
            << c.area.min_x << "," << c.area.min_y;
    }
}

// The menu drawn at the top left of the display, one row per entry. Row
// heights come from the font size, which the toolkit sets in a frame.
ImVec2 menu_row(int index) {
    const float row = ImGui::GetTextLineHeightWithSpacing();
    return {8, static_cast<float>(index) * row + ImGui::GetTextLineHeight() / 2};
}

std::function<void(DockFrameState&)> menu_of(PanelId panel, const Rect& area) {
    return [=](DockFrameState& state) {
        const auto caps = panel_capabilities(panel);
        ImGui::SetCursorScreenPos({0, 0});
        panel_menu({&state, panel, caps.movable, caps.floatable, caps.closable, area});
    };
}

TEST(PanelMenu, EntriesFollowTheCapabilities) {
    DockFrames f({1440, 900});
    const Layout layout = default_dock_layout().layout;
    for (const auto& [panel, labels] :
         {std::pair{T, std::vector<std::string>{"Float panel", "Move to group", "Close panel"}},
          {C, {}}}) {
        f.viewer.menu_labels.clear();
        DockFrameState state = f.state(layout);
        f.in_host([&] { menu_of(panel, {10, 100, 310, 600})(state); });
        EXPECT_EQ(f.viewer.menu_labels, labels) << panel_id_name(panel);
    }
}

TEST(PanelMenu, FloatAndCloseAppendTheirOperation) {
    DockFrames f({1440, 900});
    f.in_host([] {});
    const Layout layout = default_dock_layout().layout;
    const auto draw = menu_of(T, {10, 100, 310, 600});
    EXPECT_EQ(click_at(f, layout, menu_row(0), draw),
              (std::vector<DockOperation>{{DockOperation::Float{T, {34, 124, 300, 500}}}}));
    EXPECT_EQ(click_at(f, layout, menu_row(2), draw),
              (std::vector<DockOperation>{{DockOperation::Close{T}}}));
}

TEST(PanelMenu, ARightClickOnATabOpensItsMenu) {
    DockFrames f({1440, 900});
    const Layout layout = default_dock_layout().layout;
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 tab{20, 13};
    io.MousePos = tab;
    for (const bool down : {false, false, true, false}) {
        io.MouseDown[1] = down;
        f.frame(layout);
    }
    // The menu opens at the pointer; its first entry is "Float panel". The
    // tools pane's group is 272 by 900 at the top left.
    const ImVec2 first{tab.x + 20,
                       tab.y + ImGui::GetStyle().WindowPadding.y + ImGui::GetTextLineHeight() / 2};
    io.MousePos = first;
    std::vector<DockOperation> ops;
    for (const bool down : {false, false, true, false}) {
        io.MouseDown[0] = down;
        ops = f.frame(layout);
    }
    // Moved 24 right and down, then pushed back up: the group is as tall as
    // the screen.
    EXPECT_EQ(ops, (std::vector<DockOperation>{{DockOperation::Float{T, {24, 0, 272, 900}}}}));
    EXPECT_TRUE(f.frame(layout).empty()) << "the menu closed";
}

// Buttons of a list drawn at the top left of the display (after a frame).
ImVec2 button_row(int index) {
    return {8, static_cast<float>(index) * ImGui::GetFrameHeightWithSpacing() +
                   ImGui::GetFrameHeight() / 2};
}

TEST(PanelMenu, MoveToGroupOffersEveryOtherGroupThatTakesTabs) {
    DockFrames f({1440, 900});
    f.in_host([] {});
    // The default layout: only the inspector; the document view takes no tabs.
    const Layout standard = default_dock_layout().layout;
    // Tools and inspector in one group: the tools pane may go to its end.
    Layout shared_group;
    shared_group.root = split(SplitAxis::Horizontal, dock::tabs_node({T, I}), dock::tabs_node({C}));
    const Layout& shared = shared_group;
    for (const Layout* layout : {&standard, &shared}) {
        const auto draw = [](DockFrameState& state) {
            ImGui::SetCursorScreenPos({0, 0});
            move_to_group_list(T, state);
        };
        EXPECT_EQ(click_at(f, *layout, button_row(0), draw),
                  (std::vector<DockOperation>{
                      {DockOperation::Move{T, I, {dock::DockPlacement::Tab{}}}}}));
        EXPECT_TRUE(click_at(f, *layout, button_row(1), draw).empty()) << "a single entry";
        dock::Layout moved = *layout;
        ASSERT_TRUE(apply_layout_operation(
            moved, DockOperation{DockOperation::Move{T, I, {dock::DockPlacement::Tab{}}}}));
        const DockNode* group = dock::find_group(*moved.root, I);
        ASSERT_NE(group, nullptr);
        const auto* tabs = std::get_if<DockNode::Tabs>(&group->value);
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->panels, (std::vector<PanelId>{I, T})) << "the tools pane is the second tab";
    }
}

TEST(PanelMenu, OverflowEntriesActivateTheirPanel) {
    DockFrames f;
    f.in_host([] {});
    const Layout layout;
    const std::vector<PanelId> panels{T, I};
    // Index 7 is past the group and skipped: the list holds the inspector only.
    const auto draw = [&](DockFrameState& state) {
        ImGui::SetCursorScreenPos({0, 0});
        overflow_tab_list({7, 1}, panels, state);
    };
    EXPECT_EQ(click_at(f, layout, button_row(0), draw),
              (std::vector<DockOperation>{{DockOperation::Activate{I}}}));
    EXPECT_TRUE(click_at(f, layout, button_row(1), draw).empty());
}

}  // namespace
}  // namespace ts::ui

#include "ui/docking/app_docking.hpp"

#include <gtest/gtest.h>

#include "dock/tree.hpp"
#include "ui/app/app.hpp"

namespace ts::ui {
namespace {

constexpr PanelId T = PanelId::Tools;
constexpr PanelId I = PanelId::Inspector;

TEST(AppDocking, FlagsFollowTheLayout) {
    App app = default_app();
    EXPECT_TRUE(app.workspace.tools_panel_open) << "a fresh profile shows the tools pane";
    // The inspector shown without a side panel chooses the first one, which
    // queues the inspector.
    sync_panel_flags(app.workspace, default_dock_layout());
    EXPECT_EQ(app.workspace.side_panel, 0);
    EXPECT_EQ(app.workspace.panel_reveal_queue, std::vector<PanelId>{I});
    // Hidden while a side panel is chosen: the choice is cleared as closing does.
    DockState state = default_dock_layout();
    ASSERT_TRUE(set_panel_open(state, I, false));
    ASSERT_TRUE(set_panel_open(state, T, false));
    sync_panel_flags(app.workspace, state);
    EXPECT_EQ(app.workspace.side_panel, kNoSidePanel);
    EXPECT_TRUE(app.workspace.comments_panel_closed);
    EXPECT_FALSE(app.workspace.tools_panel_open);
}

TEST(AppDocking, RequestedPanelsComeForward) {
    App app = default_app();
    DockState state = default_dock_layout();
    ASSERT_TRUE(
        run_dock_operation(state, dock::DockOperation{dock::DockOperation::Move{
                                      T, I, dock::DockPlacement{dock::DockPlacement::Tab{}}}}));
    ASSERT_TRUE(run_dock_operation(state, dock::DockOperation{dock::DockOperation::Activate{I}}));
    app.workspace.panel_reveal_queue = {T, PanelId::Canvas};
    activate_requested_panels(app.workspace, state);
    EXPECT_TRUE(app.workspace.panel_reveal_queue.empty());
    const dock::DockNode* group = dock::find_group(*state.layout.root, T);
    EXPECT_EQ(std::get<dock::DockNode::Tabs>(group->value).active, 1u);
    // A panel that is not shown is dropped.
    ASSERT_TRUE(set_panel_open(state, T, false));
    const DockState before = state;
    app.workspace.panel_reveal_queue = {T};
    activate_requested_panels(app.workspace, state);
    EXPECT_EQ(state, before);
    EXPECT_TRUE(app.workspace.panel_reveal_queue.empty());
}

TEST(AppDocking, TakingAndReturningFollowsFlagsAndReplacesABrokenState) {
    App app = default_app();
    app.workspace.tools_panel_open = false;
    app.workspace.side_panel = 4;
    return_dock_state(app.workspace, app.docking,
                      take_dock_state(app.docking, app.workspace, app.notice));
    EXPECT_FALSE(panel_shown(app.docking, T));
    EXPECT_TRUE(panel_shown(app.docking, I));
    EXPECT_FALSE(app.notice.notice);

    app.docking.layout.root = dock::tabs_node({PanelId::Canvas, T});
    app.workspace.tools_panel_open = true;
    return_dock_state(app.workspace, app.docking,
                      take_dock_state(app.docking, app.workspace, app.notice));
    EXPECT_EQ(app.docking, default_dock_layout());
    ASSERT_TRUE(app.notice.notice);
    EXPECT_EQ(*app.notice.notice,
              "Panel layout could not be restored: The document view cannot share a tab group");
}

}  // namespace
}  // namespace ts::ui

/*
 * Switches the workspace's side panel, and records a closing so that other code can tell it from a
 * panel that was never open.
 */
#include "ui/canvas/side_panels.hpp"

#include "ui/canvas/workspace.hpp"

namespace ts::ui {

void show_side_panel(Workspace& workspace, std::uint8_t panel) {
    if (workspace.mode == WorkspaceMode::Read) workspace.read_mode_side_panel = kNoSidePanel;
    // Any number from kNoSidePanel up closes. With no panel showing, the closed flags stay as they
    // were.
    if (panel >= kNoSidePanel) {
        if (workspace.side_panel == kCommentsPanel) {
            workspace.comments_panel_closed = true;
            workspace.right_panel_closed = true;
        } else if (workspace.side_panel != kNoSidePanel) {
            workspace.right_panel_closed = true;
        }
        workspace.side_panel = kNoSidePanel;
        return;
    }
    workspace.right_panel_closed = false;
    // Opening another panel leaves the comments flag set.
    if (panel == kCommentsPanel) workspace.comments_panel_closed = false;
    workspace.side_panel = panel;
    workspace.panel_reveal_queue.push_back(dock::PanelId::Inspector);
}

}  // namespace ts::ui

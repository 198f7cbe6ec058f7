#include "ui/chrome/side_panel.hpp"

namespace ts::ui {

namespace {

constexpr auto kComments = static_cast<std::uint8_t>(SidePanel::Comments);

}  // namespace

std::string_view side_panel_name(SidePanel panel) {
    static constexpr std::array<std::string_view, kSidePanelCount> kNames = {
        "Comments",   "Bookmarks",     "Pages", "Fields", "Layers", "Attachments",
        "Signatures", "Accessibility", "Tags",  "Search", "Compare"};
    const auto index = static_cast<std::size_t>(panel);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

bool side_panel_shown(const Workspace& workspace, bool docked) {
    return workspace.mode == WorkspaceMode::Read || docked;
}

void choose_side_panel(Workspace& workspace, SidePanel panel) {
    show_side_panel(workspace, static_cast<std::uint8_t>(panel));
}

void close_side_panel(Workspace& workspace) { show_side_panel(workspace, kNoSidePanel); }

void show_side_panel(Workspace& workspace, std::uint8_t panel) {
    if (workspace.mode == WorkspaceMode::Read) workspace.read_mode_side_panel = kNoSidePanel;
    if (panel >= kNoSidePanel) {
        if (workspace.side_panel == kComments) {
            workspace.comments_panel_closed = true;
            workspace.right_panel_closed = true;
        } else if (workspace.side_panel != kNoSidePanel) {
            workspace.right_panel_closed = true;
        }
        workspace.side_panel = kNoSidePanel;
        return;
    }
    workspace.right_panel_closed = false;
    if (panel == kComments) workspace.comments_panel_closed = false;
    workspace.side_panel = panel;
    workspace.panel_reveal_queue.push_back(dock::PanelId::Inspector);
}

}  // namespace ts::ui

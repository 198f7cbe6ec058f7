/*
 * Maps panels to their stored names and routes choosing and closing through the same
 * show_side_panel call, with kNoSidePanel standing for closing.
 */
#include "ui/chrome/side_panel.hpp"

namespace ts::ui {

std::string_view side_panel_name(SidePanel panel) {
    // Indexed by the enum's value, so the order must follow SidePanel.
    static constexpr std::array<std::string_view, kSidePanelCount> kNames = {
        "Comments",   "Bookmarks",     "Pages", "Fields", "Layers", "Attachments",
        "Signatures", "Accessibility", "Tags",  "Search", "Compare"};
    const auto index = static_cast<std::size_t>(panel);
    // kNoSidePanel, 11, is past the last index, 10, and gives an empty name.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

bool side_panel_shown(const Workspace& workspace, bool docked) {
    return workspace.mode == WorkspaceMode::Read || docked;
}

void choose_side_panel(Workspace& workspace, SidePanel panel) {
    show_side_panel(workspace, static_cast<std::uint8_t>(panel));
}

void close_side_panel(Workspace& workspace) { show_side_panel(workspace, kNoSidePanel); }

}  // namespace ts::ui

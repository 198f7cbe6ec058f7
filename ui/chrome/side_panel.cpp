#include "ui/chrome/side_panel.hpp"

#include "ui/app/app.hpp"
#include "ui/commands/view_operations.hpp"

namespace ts::ui {

std::string_view side_panel_name(SidePanel panel) {
    static constexpr std::array<std::string_view, kSidePanelCount> kNames = {
        "Comments",   "Bookmarks",     "Pages", "Fields", "Layers", "Attachments",
        "Signatures", "Accessibility", "Tags",  "Search", "Compare"};
    const auto index = static_cast<std::size_t>(panel);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

bool side_panel_dock_shown(const App& app) { return panel_shown(app.docking, PanelId::Inspector); }

bool side_panel_shown(const App& app) {
    return app.workspace.mode == WorkspaceMode::Read || side_panel_dock_shown(app);
}

void choose_side_panel(App& app, SidePanel panel) {
    show_side_panel(app.workspace, static_cast<std::uint8_t>(panel));
}

void close_side_panel(App& app) { show_side_panel(app.workspace, kNoSidePanel); }

}  // namespace ts::ui

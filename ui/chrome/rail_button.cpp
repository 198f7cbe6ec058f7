/*
 * Draws one rail button and turns a click on it into a change of the workspace's panel choice. The
 * selected state is worked out once, before drawing, and the highlight, the dot and the click all
 * use that value.
 */
#include "ui/chrome/rail_button.hpp"

#include <imgui.h>

#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"

namespace ts::ui {

bool rail_button_selected(const Workspace& workspace, bool docked, SidePanel section) {
    // The choice outlives a hidden side panel, so both parts are needed: while hidden, a click
    // opens the panel instead of closing it.
    return workspace.side_panel == static_cast<std::uint8_t>(section) &&
           side_panel_shown(workspace, docked);
}

void rail_button_click(Workspace& workspace, SidePanel section, bool selected) {
    if (selected) {
        close_side_panel(workspace);
    } else {
        choose_side_panel(workspace, section);
    }
}

void rail_button(Workspace& workspace, bool docked, Color32 dot_colour, SidePanel section,
                 std::string_view icon, std::string_view label, bool has_content) {
    const bool selected = rail_button_selected(workspace, docked, section);
    const Response r = icon_button(icon, kRailButtonSize, selected, tr(label));
    if (!selected && has_content) {
        // On a button spanning 0 to 34 both ways, the centre is (26, 8).
        const ImVec2 centre(r.rect.Max.x - kRailDotInset, r.rect.Min.y + kRailDotInset);
        ImGui::GetWindowDrawList()->AddCircleFilled(centre, kRailDotRadius, styled(dot_colour));
    }
    if (r.clicked) rail_button_click(workspace, section, selected);
}

}  // namespace ts::ui

/*
 * Draws the page options for the active tab's page grid and carries out what was pressed or chosen
 * there. Each frame collects the header's presses and at most one action while drawing, and
 * changes the tab and workspace only after the child window has ended. Without an active tab or
 * its session nothing is drawn.
 */
#include "ui/app/organize_panel.hpp"

#include <imgui.h>

#include "engine/permission_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/organize/organize_pages_panel.hpp"

namespace ts::ui {

HeaderPresses organize_panel_header(const ThemePalette& palette) {
    const HeaderPresses presses = pane_header_row(palette, "Organize pages", true);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    ImGui::Separator();
    return presses;
}

// An action holding none of these three alternatives is dropped without effect, so a new kind
// needs its own branch here.
void hand_on_organize_action(App& app, DocumentTab& tab, OrganizeAction action) {
    if (auto* edit = std::get_if<engine::DocumentEdit>(&action)) {
        tab.pending_edit = std::move(*edit);
    } else if (const auto* page_action = std::get_if<QueuedTabAction>(&action)) {
        tab.queued_action = *page_action;
    } else if (const auto* command = std::get_if<std::string_view>(&action)) {
        explain_command(app, *command);
    }
}

void show_organize_panel(App& app, const ThemePalette& palette) {
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const engine::Session* session = engine::find_session(app.documents.engine, tab->document_id);
    if (!session) return;
    const bool can_organize = engine::can_organize_pages(*session);

    const HeaderPresses presses = organize_panel_header(palette);
    OrganizeAction action;
    if (ImGui::BeginChild("organize-options", ImVec2(0.0f, 0.0f), false)) {
        organize_pages_panel(*tab, can_organize, action, palette);
    }
    // ImGui wants EndChild even when BeginChild returned false, so it stays outside the if.
    ImGui::EndChild();

    if (presses.close) {
        tab->page_grid = false;
        show_mode_default_group(app);
    } else if (presses.back) {
        // Back drops the open tool group and returns to the All mode, whereas close keeps the mode
        // and shows its default group.
        tab->page_grid = false;
        app.workspace.tools_pane.reset();
        app.workspace.mode = WorkspaceMode::All;
    }
    hand_on_organize_action(app, *tab, std::move(action));
}

}  // namespace ts::ui

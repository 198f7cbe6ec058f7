/*
 * Draws the tools panel for the active tab and carries out what was pressed in it. The header and
 * the options are drawn first, and their results are kept in local values. The tab and the
 * workspace mode are then changed once drawing is over, and a chosen command ID goes back to the
 * caller.
 */
#include "ui/organize/organize_panel.hpp"

#include <imgui.h>

#include <utility>
#include <variant>

#include "engine/permission_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/organize/organize_pages_panel.hpp"

namespace ts::ui {

HeaderPresses organize_panel_header(const ThemePalette& palette) {
    const HeaderPresses presses = pane_header_row(palette, "Organize pages", true);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    ImGui::Separator();
    return presses;
}

std::optional<std::string_view> hand_organize_action_to_tab(DocumentTab& tab,
                                                            OrganizeAction action) {
    if (auto* edit = std::get_if<engine::DocumentEdit>(&action)) {
        tab.pending_edit = std::move(*edit);
    } else if (const auto* page_action = std::get_if<QueuedTabAction>(&action)) {
        tab.queued_action = *page_action;
    } else if (const auto* command = std::get_if<std::string_view>(&action)) {
        return *command;
    }
    // An edit or page action is already stored on the tab at this point, so the caller has no
    // command to run.
    return std::nullopt;
}

std::optional<std::string_view> show_organize_panel(Documents& documents, Workspace& workspace,
                                                    const ThemePalette& palette) {
    DocumentTab* tab = active_document_tab(documents);
    if (!tab) return std::nullopt;
    const engine::Session* session = engine::find_session(documents.engine, tab->document_id);
    if (!session) return std::nullopt;
    const bool can_organize = engine::can_organize_pages(*session);

    const HeaderPresses presses = organize_panel_header(palette);
    OrganizeAction action;
    if (ImGui::BeginChild("organize-options", ImVec2(0.0f, 0.0f), false)) {
        organize_pages_panel(*tab, can_organize, action, palette);
    }
    // ImGui requires EndChild even when BeginChild returns false, so it stands outside the
    // condition.
    ImGui::EndChild();

    // Both presses leave the page grid. Close wins if both are set; back also resets the tools
    // pane and returns the workspace to its All mode.
    if (presses.close) {
        tab->page_grid = false;
        show_mode_default_group(workspace);
    } else if (presses.back) {
        tab->page_grid = false;
        workspace.tools_pane.reset();
        workspace.mode = WorkspaceMode::All;
    }
    // Runs after the header presses too, so an option chosen in the same frame is not lost when
    // the panel closes.
    return hand_organize_action_to_tab(*tab, std::move(action));
}

}  // namespace ts::ui

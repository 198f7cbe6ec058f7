/*
 * Builds menu rows by filtering the command table on the menu name, and draws the recent-files
 * submenu. Rows are computed from the current state on each call, so labels and enabled flags
 * follow the active document. The submenu reports a choice through its output parameters and
 * leaves acting on it to the caller.
 */
#include "ui/commands/menus.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/canvas/documents.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/command_rules/session_queries.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/editing/copy_selection.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

// Shown beside Copy when its table entry has no shortcut of its own. It only supplies the row's
// text and binds no key.
constexpr Shortcut kCopyFallback{"C", true, false, false};

std::optional<engine::DocumentId> menu_document(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    return tab ? std::optional(tab->document_id) : std::nullopt;
}

}  // namespace

std::vector<MenuRow> menu_rows(const Documents& documents, const CombineState& combine,
                               const UserSettings& user_settings, std::string_view menu) {
    const std::optional<engine::DocumentId> document = menu_document(documents);
    // shortcut_text is given this context, so an ImGui context should be current before the rows
    // are built.
    ImGuiContext* context = ImGui::GetCurrentContext();
    std::vector<MenuRow> rows;
    for (const CommandEntry& entry : command_table()) {
        if (entry.menu != menu) continue;
        MenuRow row{
            entry.id,
            imgui_text(tr_command_label(entry.id, menu_label(entry, documents.engine, document))),
            {},
            true,
            false};
        // The recent list alone decides this row: with no files it is greyed out and has no
        // submenu, whatever document is open.
        if (entry.id == "file.open_recent") {
            row.submenu = !user_settings.recent_files.empty();
            row.enabled = row.submenu;
        } else {
            if (entry.shortcut) {
                row.shortcut = imgui_text(shortcut_text(context, *entry.shortcut));
            } else if (entry.id == "edit.copy") {
                row.shortcut = imgui_text(shortcut_text(context, kCopyFallback));
            }
            row.enabled =
                can_run_command(documents, combine, entry, edit_image_selected(documents));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void recent_files_menu(const std::vector<RecentFile>& recent_files,
                       std::optional<std::string>& picked, bool& clear) {
    for (std::size_t i = 0; i < recent_files.size(); ++i) {
        const RecentFile& file = recent_files[i];
        // Two recent files can share a name, and ImGui derives a button's id from its label. The
        // index keeps such buttons apart.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(imgui_text(file.name).c_str())) {
            // Hands back the full path, since the name on the button may not be unique; the
            // tooltip shows the same path before the choice.
            picked = file.path;
            ImGui::CloseCurrentPopup();
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", imgui_text(file.path).c_str());
        ImGui::PopID();
    }
    ImGui::Separator();
    if (ImGui::Button(imgui_label(tr("Clear Recent Files")).c_str())) {
        clear = true;
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace ts::ui

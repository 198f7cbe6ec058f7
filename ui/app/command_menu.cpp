// The menus' clicks: the commands they run and the recent files they open.
#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "ui/app/app.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/commands/menus.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/scroll_bars.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

// Looks for a tab whose session has the same path and makes it active, so a file that is already
// open does not get a second tab. Only when no tab matches is the path opened.
void open_recent_file(App& app, const std::string& path) {
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i) {
        const engine::Session* session = nullptr;
        for (const engine::Session& candidate : app.documents.engine.sessions) {
            if (candidate.id == app.documents.tabs[i].document_id) session = &candidate;
        }
        // A tab without a session, or whose session has no file path, cannot match and is passed
        // over.
        if (!session || !session->file_path) continue;
        if (same_file_path(*session->file_path, path)) {
            app.documents.active_tab = i;
            return;
        }
    }
    open_paths(area_scope(app), path);
}

namespace {

void recent_files_submenu(App& app, const std::string& label) {
    // With no recent files a disabled entry stands in for the submenu, so the row keeps its place.
    if (app.user_settings.recent_files.empty()) {
        ImGui::MenuItem(imgui_label(label).c_str(), nullptr, false, false);
        return;
    }
    if (!ImGui::BeginMenu(imgui_label(label).c_str())) return;
    // Clicks are only noted while the submenu is drawn and acted on after EndMenu, so no file is
    // opened and no command runs between ImGui's begin and end calls.
    std::optional<std::string> picked;
    bool clear = false;
    // Room for one row more than there are files, plus two item spacings: 9 files need 10 rows.
    const float needed = static_cast<float>(app.user_settings.recent_files.size() + 1) *
                             ImGui::GetFrameHeightWithSpacing() +
                         ImGui::GetStyle().ItemSpacing.y * 2;
    // Without a GUI context or a known window rectangle, ImGui's display height is used instead.
    const float content = app.gui_context && app.gui_context->viewport().inner_rect
                              ? app.gui_context->viewport().inner_rect->height()
                              : ImGui::GetIO().DisplaySize.y;
    // A short list gets just the height it needs; a long one is capped and scrolls inside the
    // child.
    const float height = std::min(needed, recent_files_height(content));
    ImGui::BeginChild("recent-files", ImVec2(0, height), false, ImGuiWindowFlags_NoScrollbar);
    const FloatingScrollBars bars;
    recent_files_menu(app.user_settings.recent_files, picked, clear);
    bars.finish();
    // ImGui requires this call whatever BeginChild returned, which is why that result is not
    // tested.
    ImGui::EndChild();
    ImGui::EndMenu();
    if (picked) {
        open_recent_file(app, *picked);
        // The submenu has ended by now, so this closes the menu that contains it.
        ImGui::CloseCurrentPopup();
    }
    if (clear) {
        invoke_command(app, "file.clear_recent");
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace

void command_menu(App& app, std::string_view menu) {
    for (const MenuRow& row : menu_rows(app.documents, app.combine, app.user_settings, menu)) {
        // This row opens a submenu instead of running a command, so it is drawn separately.
        if (row.id == "file.open_recent") {
            recent_files_submenu(app, row.label);
            continue;
        }
        // The row's id keeps entries with equal labels apart. Passing begin and end means the text
        // needs no terminating NUL.
        ImGui::PushID(row.id.data(), row.id.data() + row.id.size());
        const bool clicked = ImGui::MenuItem(row.label.c_str(),
                                             row.shortcut.empty() ? nullptr : row.shortcut.c_str(),
                                             false, row.enabled);
        ImGui::PopID();
        // ImGui reports no click for a disabled item, so a disabled row never runs its command.
        // The pushed id is already popped, so the command starts with a balanced id stack.
        if (clicked) {
            invoke_command(app, row.id);
            ImGui::CloseCurrentPopup();
        }
    }
}

}  // namespace ts::ui

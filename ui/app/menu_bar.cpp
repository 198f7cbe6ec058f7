/*
 * Draws the menu bar and reports the picked command as an id for the caller to run, instead of
 * running it here. Each menu's rows come from menu_rows and are drawn by command_menu, while the
 * View menu gets callbacks that write to the same result. Recent files are the exception: a picked
 * file is opened on the spot, and just the request to clear the list travels back as a command.
 */
#include "ui/app/menu_bar.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "ui/canvas/documents.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/commands/menus.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/preferences/theme_menu.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/scroll_bars.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

// A file that is already open gets its tab activated instead of a second one. Tabs hold just a
// document id, so the path has to be found through the engine's session with that id.
void open_recent_file(const AreaScope& scope, const std::string& path) {
    Documents& documents = scope.documents;
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        const engine::Session* session = nullptr;
        for (const engine::Session& candidate : documents.engine.sessions) {
            if (candidate.id == documents.tabs[i].document_id) session = &candidate;
        }
        // A tab without a session or without a file path can't match, so it is passed over.
        if (!session || !session->file_path) continue;
        if (same_file_path(*session->file_path, path)) {
            documents.active_tab = i;
            return;
        }
    }
    open_paths(scope, path);
}

namespace {

// Returns "file.clear_recent" when its entry is clicked.
std::optional<std::string> recent_files_submenu(const AreaScope& scope, const std::string& label) {
    const std::vector<RecentFile>& recent_files = scope.user_settings.recent_files;
    if (recent_files.empty()) {
        // An empty list still shows the entry, greyed out, so the menu keeps its shape.
        ImGui::MenuItem(imgui_label(label).c_str(), nullptr, false, false);
        return std::nullopt;
    }
    if (!ImGui::BeginMenu(imgui_label(label).c_str())) return std::nullopt;
    std::optional<std::string> picked;
    bool clear = false;
    // One row is added to the files for the clear entry, so 5 files need the height of 6 rows plus
    // two item gaps. The cap taken from the window's height limits longer lists, which then
    // scroll.
    const float needed = static_cast<float>(recent_files.size() + 1) *
                             ImGui::GetFrameHeightWithSpacing() +
                         ImGui::GetStyle().ItemSpacing.y * 2;
    // Without a shell or a known inner rectangle, ImGui's display height stands in.
    const float content = scope.shell && scope.shell->viewport().inner_rect
                              ? scope.shell->viewport().inner_rect->height()
                              : ImGui::GetIO().DisplaySize.y;
    const float height = std::min(needed, recent_files_height(content));
    ImGui::BeginChild("recent-files", ImVec2(0, height), false, ImGuiWindowFlags_NoScrollbar);
    const FloatingScrollBars bars;
    recent_files_menu(recent_files, picked, clear);
    bars.finish();
    ImGui::EndChild();
    ImGui::EndMenu();
    if (picked) {
        open_recent_file(scope, *picked);
        // EndMenu has already left the submenu, so this closes the menu that holds it. The rows
        // sit in a child window, where a click doesn't close the popups by itself.
        ImGui::CloseCurrentPopup();
    }
    if (!clear) return std::nullopt;
    ImGui::CloseCurrentPopup();
    return std::string("file.clear_recent");
}

}  // namespace

std::optional<std::string> command_menu(const AreaScope& scope, const CombineState& combine,
                                        std::string_view menu) {
    std::optional<std::string> chosen;
    for (const MenuRow& row : menu_rows(scope.documents, combine, scope.user_settings, menu)) {
        if (row.id == "file.open_recent") {
            if (auto command = recent_files_submenu(scope, row.label)) chosen = std::move(command);
            continue;
        }
        // The id is a string view that need not end in a null, so both ends are passed. It also
        // keeps rows with equal labels apart.
        ImGui::PushID(row.id.data(), row.id.data() + row.id.size());
        const bool clicked = ImGui::MenuItem(row.label.c_str(),
                                             row.shortcut.empty() ? nullptr : row.shortcut.c_str(),
                                             false, row.enabled);
        ImGui::PopID();
        if (clicked) {
            // Copied into an owned string, because the result outlives the rows built for this
            // loop.
            chosen = std::string(row.id);
            ImGui::CloseCurrentPopup();
        }
    }
    return chosen;
}

// The callbacks hold references to all three arguments, so they must be used while those still
// exist; menu_bar passes them straight to view_menu.
ViewMenuCalls view_menu_calls(const AreaScope& scope, const CombineState& combine,
                              std::optional<std::string>& chosen) {
    return {
        .run_command = [&chosen](std::string_view id) { chosen = std::string(id); },
        .command_rows =
            [&scope, &combine, &chosen] {
                if (auto command = command_menu(scope, combine, "View"))
                    chosen = std::move(command);
            },
        .theme_items =
            [&scope, &chosen] {
                if (auto command = appearance_menu(scope.settings.theme, scope.requests))
                    chosen = std::string(*command);
            },
    };
}

std::optional<std::string> menu_bar(const AreaScope& scope, const CombineState& combine,
                                    Color32 caption_colour) {
    static constexpr std::array<std::string_view, 5> kMenus{"File", "Edit", "Pages", "View",
                                                            "Help"};
    std::optional<std::string> chosen;
    reserve_content_width(kMenuBarMinWidth);
    for (std::string_view menu : kMenus) {
        // A menu that isn't open is skipped whole, since EndMenu may follow just a begin that
        // returned true.
        if (!begin_list_menu(scope.shell.get(), menu)) continue;
        if (menu == "View") {
            view_menu(scope.documents, scope.workspace, scope.shell.get(), caption_colour,
                      view_menu_calls(scope, combine, chosen));
        } else if (auto command = command_menu(scope, combine, menu)) {
            chosen = std::move(command);
        }
        ImGui::EndMenu();
    }
    return chosen;
}

}  // namespace ts::ui

#include "ui/commands/menus.hpp"

#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/commands/command_table.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/commands/session_queries.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/i18n/labels.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/scroll_bars.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

constexpr Shortcut kCopyFallback{"C", true, false, false};

std::string imgui_text(std::string_view text) {
    std::string storage;
    return std::string(text_for_imgui(text, storage));
}

std::optional<engine::DocumentId> menu_document(const App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    return tab ? std::optional(tab->document_id) : std::nullopt;
}

}  // namespace

void open_recent_file(App& app, const std::string& path) {
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i) {
        const engine::Session* session = nullptr;
        for (const engine::Session& candidate : app.documents.engine.sessions) {
            if (candidate.id == app.documents.tabs[i].document_id) session = &candidate;
        }
        if (!session || !session->file_path) continue;
        if (same_file_path(*session->file_path, path)) {
            app.documents.active_tab = i;
            return;
        }
    }
    open_paths(app, path);
}

namespace {

void recent_entry(App& app, const std::string& label) {
    if (app.user_settings.recent_files.empty()) {
        ImGui::MenuItem(label.c_str(), nullptr, false, false);
        return;
    }
    if (!ImGui::BeginMenu(label.c_str())) return;
    std::optional<std::string> picked;
    bool clear = false;
    const float needed = static_cast<float>(app.user_settings.recent_files.size() + 1) *
                             ImGui::GetFrameHeightWithSpacing() +
                         ImGui::GetStyle().ItemSpacing.y * 2;
    const float content = app.gui_context && app.gui_context->viewport().inner_rect
                              ? app.gui_context->viewport().inner_rect->height()
                              : ImGui::GetIO().DisplaySize.y;
    const float height = std::min(needed, recent_files_height(content));
    ImGui::BeginChild("recent-files", ImVec2(0, height), false, ImGuiWindowFlags_NoScrollbar);
    const FloatingScrollBars bars;
    recent_files_menu(app.user_settings.recent_files, picked, clear);
    bars.finish();
    ImGui::EndChild();
    ImGui::EndMenu();
    if (picked) {
        open_recent_file(app, *picked);
        ImGui::CloseCurrentPopup();
    }
    if (clear) {
        invoke_command(app, "file.clear_recent");
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace

float recent_files_height(float content_height) { return std::max(content_height - 24.0f, 40.0f); }

std::vector<MenuRow> menu_rows(const App& app, std::string_view menu) {
    const std::optional<engine::DocumentId> document = menu_document(app);
    ImGuiContext* context = ImGui::GetCurrentContext();
    std::vector<MenuRow> rows;
    for (const CommandEntry& entry : command_table()) {
        if (entry.menu != menu) continue;
        MenuRow row{entry.id,
                    imgui_text(tr_command_label(entry.id,
                                                menu_label(entry, app.documents.engine, document))),
                    {},
                    true,
                    false};
        if (entry.id == "file.open_recent") {
            row.submenu = !app.user_settings.recent_files.empty();
            row.enabled = row.submenu;
        } else {
            if (entry.shortcut) {
                row.shortcut = imgui_text(shortcut_text(context, *entry.shortcut));
            } else if (entry.id == "edit.copy") {
                row.shortcut = imgui_text(shortcut_text(context, kCopyFallback));
            }
            row.enabled = can_run_command(app, entry);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void command_menu(App& app, std::string_view menu) {
    for (const MenuRow& row : menu_rows(app, menu)) {
        if (row.id == "file.open_recent") {
            recent_entry(app, row.label);
            continue;
        }
        ImGui::PushID(row.id.data(), row.id.data() + row.id.size());
        const bool clicked = ImGui::MenuItem(row.label.c_str(),
                                             row.shortcut.empty() ? nullptr : row.shortcut.c_str(),
                                             false, row.enabled);
        ImGui::PopID();
        if (clicked) {
            invoke_command(app, row.id);
            ImGui::CloseCurrentPopup();
        }
    }
}

void recent_files_menu(const std::vector<RecentFile>& recent_files,
                       std::optional<std::string>& picked, bool& clear) {
    for (std::size_t i = 0; i < recent_files.size(); ++i) {
        const RecentFile& file = recent_files[i];
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(imgui_text(file.name).c_str())) {
            picked = file.path;
            ImGui::CloseCurrentPopup();
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", imgui_text(file.path).c_str());
        ImGui::PopID();
    }
    ImGui::Separator();
    if (ImGui::Button(imgui_text(tr("Clear Recent Files")).c_str())) {
        clear = true;
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace ts::ui

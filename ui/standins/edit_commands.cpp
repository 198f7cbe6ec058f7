#include "ui/standins/edit_commands.hpp"

#include <imgui.h>

#include <string>

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/notice.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan::edit";

void not_built(App& app, std::string_view what) {
    base::logf(base::LogLevel::debug, kTarget, "not built yet: {}", what);
    set_status_message(app, "{what} isn't available in this build yet", {{"what", what}});
}

void close_all_tabs(App& app) {
    while (!app.tabs.empty()) close_tab(app, app.tabs.size() - 1);
}

std::optional<std::size_t> tab_of_document(const App& app, engine::DocumentId id) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (app.tabs[i].document_id == id) return i;
    }
    return std::nullopt;
}

// Saves every changed tab the close covers; true when none stays changed.
bool save_for_close(App& app, const PendingClose& close) {
    if (close.target == PendingClose::Target::Tab) {
        const auto index = tab_of_document(app, close.document);
        return !index || save_tab_command(app, *index, false);
    }
    bool all_saved = true;
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (tab_has_unsaved_changes(app, i) && !save_tab_command(app, i, false)) all_saved = false;
    }
    return all_saved;
}

void carry_out_close(App& app, ShellContext& context, const PendingClose& close) {
    switch (close.target) {
        case PendingClose::Target::Tab:
            if (const auto index = tab_of_document(app, close.document)) close_tab(app, *index);
            break;
        case PendingClose::Target::AllTabs:
            close_all_tabs(app);
            break;
        case PendingClose::Target::Window:
            app.quit_confirmed = true;
            context.send(command::Close{});
            break;
    }
}

std::string prompt_text(const App& app, const PendingClose& close) {
    if (close.target == PendingClose::Target::Tab) {
        if (const engine::Session* session = session_of(app, close.document)) {
            return fill_placeholders(tr("Save changes to {name} before closing?"),
                                     {{"name", session->file_name}});
        }
    }
    return std::string(tr("Save changes to your documents before closing?"));
}

}  // namespace

bool tab_has_unsaved_changes(const App& app, std::size_t tab_index) {
    if (tab_index >= app.tabs.size()) return false;
    if (app.tabs[tab_index].pending_text_edit) return true;
    const engine::Session* session = tab_session(app, tab_index);
    return session != nullptr && session->dirty;
}

bool any_tab_unsaved(const App& app) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (tab_has_unsaved_changes(app, i)) return true;
    }
    return false;
}

bool apply_edit(App& app, const engine::DocumentEdit& edit) {
    base::logf(base::LogLevel::debug, kTarget, "edit of kind {} not applied", edit.index());
    not_built(app, "Editing");
    return false;
}

void undo(App& app) { not_built(app, "Undo"); }

void redo(App& app) { not_built(app, "Redo"); }

bool save_tab_command(App& app, std::size_t, bool) {
    not_built(app, "Saving");
    return false;
}

void request_close_tab(App& app, std::size_t tab_index) {
    if (tab_index >= app.tabs.size()) return;
    if (!tab_has_unsaved_changes(app, tab_index)) {
        close_tab(app, tab_index);
        return;
    }
    app.pending_close = PendingClose{PendingClose::Target::Tab, app.tabs[tab_index].document_id};
}

void request_close_all_tabs(App& app) {
    if (!any_tab_unsaved(app)) {
        close_all_tabs(app);
        return;
    }
    app.pending_close = PendingClose{PendingClose::Target::AllTabs, 0};
}

void finish_pending_close(App& app, ShellContext& context, std::uint8_t answer) {
    if (!app.pending_close) return;
    const PendingClose close = *app.pending_close;
    app.pending_close.reset();
    if (answer == 2) return;
    // A save that did not happen keeps everything open.
    if (answer == 1 && !save_for_close(app, close)) return;
    carry_out_close(app, context, close);
}

void show_close_prompt(App& app, ShellContext& context) {
    if (!app.pending_close) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.4f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::Begin("##close-prompt", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings);
    std::string storage;
    const std::string text = prompt_text(app, *app.pending_close);
    const std::string_view shown = text_for_imgui(text, storage);
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    std::optional<std::uint8_t> answer;
    if (ImGui::Button(std::string(tr("Save")).c_str())) answer = 1;
    ImGui::SameLine();
    if (ImGui::Button(std::string(tr("Don't save")).c_str())) answer = 0;
    ImGui::SameLine();
    if (ImGui::Button(std::string(tr("Cancel")).c_str())) answer = 2;
    ImGui::End();
    if (answer) finish_pending_close(app, context, *answer);
}

void copy_or_cut_pages(App& app, bool cut) { not_built(app, cut ? "Cutting pages" : "Copying pages"); }

void paste_pages(App& app) { not_built(app, "Pasting pages"); }

void apply_bookmark_edit(App& app, BookmarkOperation) { not_built(app, "Bookmarks"); }

void set_theme_preference(App& app, std::uint8_t preference) {
    if (preference <= 2) app.theme = preference;
}

}  // namespace ts::ui

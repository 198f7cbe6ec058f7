#include "ui/standins/edit_commands.hpp"

#include <imgui.h>

#include <string>

#include "base/log.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/notice.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/files/save_bytes.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/standins/not_built.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

void refresh_active_tab(App& app) {
    const std::size_t index = *app.active_tab;
    if (const engine::Session* session = tab_session(app, index)) {
        refresh_tab_after_edit(app.tabs[index], session_pages(*session));
    }
}

void close_all_tabs(App& app) {
    while (!app.tabs.empty()) close_tab(app, app.tabs.size() - 1);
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
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return false;
    const auto applied =
        engine::apply_to_document(app.engine, app.tabs[*app.active_tab].document_id, edit);
    if (!applied) {
        set_notice_text(app, applied.error().message());
        return false;
    }
    refresh_active_tab(app);
    return true;
}

void undo(App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return;
    const auto undone = engine::undo_edit(app.engine, app.tabs[*app.active_tab].document_id);
    if (!undone) return set_notice_text(app, undone.error().message());
    refresh_active_tab(app);
}

void redo(App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return;
    const auto redone = engine::redo_edit(app.engine, app.tabs[*app.active_tab].document_id);
    if (!redone) return set_notice_text(app, redone.error().message());
    refresh_active_tab(app);
}

bool save_tab_command(App& app, std::size_t tab_index, bool save_as) {
    const engine::Session* session = tab_session(app, tab_index);
    if (!session) return false;
    // Choosing a new file is the save dialog's, which is not built yet.
    if (save_as || !session->file_path) {
        not_built(app, "Saving as a new file");
        return false;
    }
    const std::string path = *session->file_path;
    const DocumentId id = app.tabs[tab_index].document_id;
    const auto bytes = engine::save_incremental(app.engine, id);
    if (!bytes) {
        base::logf(base::LogLevel::info, "tessolan::files", "couldn't save {}: {}", path,
                   bytes.error().message());
        set_notice_text(app, bytes.error().message());
        return false;
    }
    if (const auto written = save_bytes_atomically(path, **bytes); !written) {
        base::logf(base::LogLevel::info, "tessolan::files", "couldn't save {}: {}", path,
                   written.error().text);
        set_status_message(app, "Couldn't save {name}: {e}",
                           {{"name", path}, {"e", written.error().text}});
        return false;
    }
    base::logf(base::LogLevel::info, "tessolan::files", "saved {} ({} bytes)", path,
               (*bytes)->size());
    // The file on disk is now this version: the watcher must not take it for
    // someone else's change, and the session's saved state is these bytes.
    watch_document_file(app.file_watcher, id, read_path_stamp(path));
    if (const auto reloaded = engine::reload_from_bytes(app.engine, id, *bytes, path); !reloaded) {
        set_notice_text(app, reloaded.error().message());
    }
    return true;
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

void copy_or_cut_pages(App& app, bool cut) {
    not_built(app, cut ? "Cutting pages" : "Copying pages");
}

void paste_pages(App& app) { not_built(app, "Pasting pages"); }

void apply_bookmark_edit(App& app, BookmarkOperation) { not_built(app, "Bookmarks"); }

void set_theme_preference(App& app, std::uint8_t preference) {
    if (preference <= 2) app.theme = preference;
}

void check_document_address(App& app, std::string_view, std::string_view) {
    set_notice_text(app, "External links are disabled in Tessolan Local");
}

}  // namespace ts::ui

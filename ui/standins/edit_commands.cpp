#include "ui/standins/edit_commands.hpp"

#include <filesystem>
#include <string>

#include "base/log.hpp"
#include "engine/edit_history.hpp"
#include "engine/revert.hpp"
#include "engine/save_session.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/last_session.hpp"
#include "ui/app/notice.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/app/workspace_mode.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/commands/dialog_kind.hpp"
#include "ui/dialogs/dialog_outcomes.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/save_bytes.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/standins/not_built.hpp"

namespace ts::ui {

namespace {

void refresh_active_tab(App& app) {
    const std::size_t index = *app.active_tab;
    if (const engine::Session* session = tab_session(app, index)) {
        refresh_tab_after_edit(app.tabs[index], session_pages(*session));
    }
}

void close_window(App& app, ShellContext& context) {
    app.closing = true;
    app.quit_confirmed = true;
    context.send(command::Close{});
}

void forget_closing_session(App& app) {
    app.closing_session.reset();
    app.closing = false;
}

// After one tab of a close went: ask about the next changed tab, or close
// the window once none is left.
void continue_pending_close(App& app, const PendingClose& close, ShellContext* context) {
    if (app.pending_close || close.target == PendingClose::Target::Tab) return;
    if (any_tab_unsaved(app)) {
        app.pending_close = close;
    } else if (close.target == PendingClose::Target::Window && context != nullptr) {
        close_window(app, *context);
    }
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

bool commit_pending_edits(App& app, DocumentId document) {
    const std::optional<std::size_t> tab = tab_of_document(app, document);
    if (!tab) return true;
    if (app.active_tab == tab) return commit_pending_text_edit(app);
    // A draft is only typed in the active tab.
    return !app.tabs[*tab].pending_text_edit;
}

bool save_tab(App& app, DocumentId document, const std::string& path, bool save_as) {
    if (!commit_pending_edits(app, document)) return false;
    const engine::Session* session = session_of(app, document);
    if (!session) {
        set_status_message(app, "The document was closed before it could be saved.", {});
        return false;
    }
    const std::string name = session->file_name;
    const bool other_file = !session->file_path || !same_file_path(*session->file_path, path);
    auto bytes = save_as && other_file ? engine::save_rewritten(app.engine, document)
                                       : engine::save_incremental(app.engine, document);
    // A signed or uneditable document can only grow by an update.
    if (!bytes && save_as && other_file) bytes = engine::save_incremental(app.engine, document);
    if (bytes) {
        if (auto verified = engine::verify_reopen(app.engine, document, *bytes); !verified)
            bytes = std::unexpected(verified.error());
    }
    if (!bytes) {
        set_status_message(app, "Couldn't save {name}: {e}",
                           {{"name", name}, {"e", bytes.error().message()}});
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
    watch_document_file(app.file_watcher, document, read_path_stamp(path));
    if (const auto reloaded = engine::reload_from_bytes(app.engine, document, *bytes, path);
        !reloaded) {
        set_status_message(app, "Saved, but reopening failed: {e}",
                           {{"e", reloaded.error().message()}});
        return false;
    }
    discard_recovery_snapshot(app, document);
    if (const auto tab = tab_of_document(app, document)) {
        if (const engine::Session* saved = session_of(app, document))
            refresh_tab_after_edit(app.tabs[*tab], session_pages(*saved));
    }
    const std::string shown = std::filesystem::path(path).filename().string();
    set_status_message(app, "Saved {name}", {{"name", shown.empty() ? path : shown}});
    return true;
}

bool save_with_change_check(App& app, DocumentId document, const std::string& path, bool save_as,
                            SaveCompletion on_saved) {
    const engine::Session* session = session_of(app, document);
    if (session && session->file_path && same_file_path(*session->file_path, path) &&
        file_changed_on_disk(app.file_watcher, document, path)) {
        app.pending_save = PendingSave{path, std::move(on_saved), document, save_as};
        app.dialog = DialogKind{Dialog::OverwriteChanged, 0};
        return false;
    }
    if (!save_tab(app, document, path, save_as)) return false;
    if (on_saved) on_saved(app);
    return true;
}

void save_to_chosen_path(App& app, DocumentId document, bool save_as, SaveCompletion on_saved) {
    const engine::Session* session = session_of(app, document);
    if (!session) return;
    FileDialogRequest request{FileDialogKind::SaveFile, {}};
    request.options.filters = {FileFilter{"PDF", {"pdf"}}};
    request.options.suggested_name = suggested_pdf_name(session->file_name);
    start_file_dialog(app, std::move(request), false,
                      [document, save_as, on_saved = std::move(on_saved)](
                          App& app, const std::vector<std::string>& paths) {
                          if (paths.empty()) return;
                          save_with_change_check(app, document, paths.front(), save_as, on_saved);
                      });
}

bool save_tab_command(App& app, std::size_t tab_index, bool save_as, SaveCompletion on_saved) {
    if (tab_index >= app.tabs.size()) return false;
    const DocumentId id = app.tabs[tab_index].document_id;
    if (!commit_pending_edits(app, id)) return false;
    const engine::Session* session = session_of(app, id);
    if (!session) return false;
    if (save_as || !session->file_path) {
        save_to_chosen_path(app, id, save_as, std::move(on_saved));
        return false;
    }
    const std::string path = *session->file_path;
    return save_with_change_check(app, id, path, false, std::move(on_saved));
}

void revert_to_saved(App& app) {
    DocumentTab* tab = active_document_tab(app);
    if (!tab) return;
    if (const auto reverted = engine::reload_saved_version(app.engine, tab->document_id);
        !reverted) {
        set_notice_text(app, reverted.error().message());
        return;
    }
    tab->pending_text_edit.reset();
    refresh_active_tab(app);
    set_status_message(app, "Reverted to the last saved version", {});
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
    for (std::size_t i = app.tabs.size(); i-- > 0;) {
        if (!tab_has_unsaved_changes(app, i)) close_tab(app, i);
    }
    if (!app.tabs.empty()) app.pending_close = PendingClose{PendingClose::Target::AllTabs, 0};
}

std::optional<std::size_t> pending_close_tab(const App& app, const PendingClose& close) {
    if (close.target == PendingClose::Target::Tab) return tab_of_document(app, close.document);
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (tab_has_unsaved_changes(app, i)) return i;
    }
    return std::nullopt;
}

void finish_pending_close(App& app, ShellContext& context, std::uint8_t answer) {
    if (!app.pending_close) return;
    const PendingClose close = *app.pending_close;
    app.pending_close.reset();
    const bool window = close.target == PendingClose::Target::Window;
    // The tabs about to close one by one are still the session to reopen.
    if (window && !app.closing_session) app.closing_session = collect_session(app);
    const std::optional<std::size_t> tab = pending_close_tab(app, close);
    if (!tab) {
        if (window) close_window(app, context);
        return;
    }
    if (answer == 2) {
        if (window) forget_closing_session(app);
        return;
    }
    if (answer == 1) {
        app.active_tab = *tab;
        // The close goes on only once the save happened, which may wait for
        // an answer or a chosen path; otherwise everything stays open.
        const DocumentId document = app.tabs[*tab].document_id;
        const bool saved = save_tab_command(app, *tab, false, [close, document](App& app) {
            if (const auto done = tab_of_document(app, document)) close_tab(app, *done);
            continue_pending_close(app, close, app.gui_context.get());
        });
        const bool waiting = app.pending_save || app.file_lists->file_dialog_open.load();
        if (window && !saved && !waiting) forget_closing_session(app);
        return;
    }
    close_tab(app, *tab);
    continue_pending_close(app, close, &context);
}

void check_document_address(App& app, std::string_view address, LinkSource source) {
    const auto has_scheme = [address](std::string_view scheme) {
        if (address.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            const char c = address[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i])
                return false;
        }
        return true;
    };
    if (!has_scheme("http://") && !has_scheme("https://") && !has_scheme("mailto:")) {
        constexpr std::string_view kWho[] = {"A link", "A button", "A script"};
        set_status_message(app,
                           "{who} in this document tried to open an address Tessolan won't "
                           "open: {e}. Only web (http, https) and email (mailto) links open "
                           "from documents.",
                           {{"who", tr(kWho[static_cast<std::size_t>(source)])},
                            {"e", tr("the address is not a web or email address")}});
        return;
    }
    if (app.external_link_prompt || app.linked_pdf_prompt) return;
    app.external_link_prompt = LinkPrompt{std::string(address), source};
}

void copy_or_cut_pages(App& app, bool cut) {
    not_built(app, cut ? "Cutting pages" : "Copying pages");
}

void paste_pages(App& app) { not_built(app, "Pasting pages"); }

void apply_bookmark_edit(App& app, BookmarkOperation) { not_built(app, "Bookmarks"); }

LinkDialogAnswer link_properties_dialog(LinkPropertiesState&, std::uint64_t, const ThemePalette&) {
    return {false, not_built_body("Link properties")};
}

engine::DocumentEdit link_dialog_command(const LinkPropertiesState& state) {
    if (!state.index)
        return engine::edits::AddLink{state.target, state.appearance, state.page, state.rectangle};
    return engine::edits::EditLink{state.rectangle, state.target, state.appearance, state.page,
                                   *state.index};
}

}  // namespace ts::ui

#include "ui/standins/edit_commands.hpp"

#include <string>

#include "base/log.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/last_session.hpp"
#include "ui/app/notice.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/file_watch/file_watcher.hpp"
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
    discard_recovery_snapshot(app, id);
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
        // A save that did not happen keeps everything open.
        if (!save_tab_command(app, *tab, false)) {
            if (window) forget_closing_session(app);
            return;
        }
    }
    close_tab(app, *tab);
    if (app.pending_close || close.target == PendingClose::Target::Tab) return;
    if (any_tab_unsaved(app)) {
        app.pending_close = close;
    } else if (window) {
        close_window(app, context);
    }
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

}  // namespace ts::ui

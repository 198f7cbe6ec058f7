/*
 * Adds an opened session as a tab and closes tabs, keeping the engine's sessions, the tab list,
 * the active index and the recent and closed lists in step. Adding hands the session to the engine
 * first and from then on works with the id it returns. The `activate` flag decides whether the new
 * tab is shown and may change the side panel and mode. Closing takes the tab out of the list
 * first, then releases what belonged to it, and last corrects the active index.
 */
#include "ui/app/tab_list.hpp"

#include <algorithm>

#include "engine/render_settings.hpp"
#include "ui/app/app.hpp"
#include "ui/app/document_script_requests.hpp"
#include "ui/canvas/document_view.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/initial_view.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/comments/stamp_drag_preview.hpp"
#include "ui/editing/paragraph_backdrop.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/recovery/recovery_app.hpp"

namespace ts::ui {

namespace {

// Two handles to the same buffer are equal without comparing contents, and so are two nulls; one
// null against a buffer is not.
bool same_bytes(const cos::SharedBytes& a, const cos::SharedBytes& b) {
    return a == b || (a && b && *a == *b);
}

// Only the prompt of this very document goes: another document's prompt
// still waits for its password.
void drop_own_password_request(App& app, const engine::Session& session) {
    if (!app.requests.password_request) return;
    const PasswordRequest& request = *app.requests.password_request;
    const bool same_path =
        request.path && session.file_path && same_file_path(*request.path, *session.file_path);
    if (same_path || same_bytes(request.bytes, session.file_bytes))
        app.requests.password_request.reset();
}

// A path opened again moves to the front instead of appearing twice: [a, b, c] becomes [b, a, c]
// when b is opened. Whatever exceeds kMaxRecentFiles drops off the end.
void remember_recent_file(App& app, RecentFile file) {
    std::erase_if(app.user_settings.recent_files,
                  [&](const RecentFile& f) { return f.path == file.path; });
    app.user_settings.recent_files.insert(app.user_settings.recent_files.begin(), std::move(file));
    if (app.user_settings.recent_files.size() > kMaxRecentFiles)
        app.user_settings.recent_files.resize(kMaxRecentFiles);
}

// A document with comments shows them, else its bookmarks, unless the user
// closed the side panel, another one shows, or Read mode keeps it clear.
void open_side_panel_for_content(App& app, const engine::Session& session) {
    // This is the mode the workspace is about to take, not the current one: switch_to_default_mode
    // runs later in add_document_tab.
    const WorkspaceMode mode = app.workspace.forced_mode.value_or(app.workspace.default_mode);
    if (app.workspace.side_panel != kNoSidePanel || app.workspace.right_panel_closed ||
        mode == WorkspaceMode::Read)
        return;
    const inspect::StructureSummary& summary = session.structure.inspected;
    if (!summary.comments.empty()) {
        app.workspace.side_panel = kCommentsPanel;
    } else if (!summary.outline.empty()) {
        app.workspace.side_panel = kBookmarksPanel;
    }
}

void switch_to_default_mode(App& app) {
    if (app.workspace.forced_mode) {
        app.workspace.mode = *app.workspace.forced_mode;
    } else if (app.workspace.default_mode != app.workspace.mode) {
        // The tools panel's state is saved and put back, so that entering the mode leaves it as
        // the user had it.
        const bool tools_open = app.workspace.tools_panel_open;
        enter_workspace_mode(area_scope(app), app.workspace.default_mode);
        app.workspace.tools_panel_open = tools_open;
    }
}

}  // namespace

std::expected<engine::DocumentId, std::string> add_document_tab(
    App& app, std::string name, std::optional<std::string> path, std::uint64_t file_size,
    engine::Session session, bool activate, std::optional<FileStamp> stamp,
    std::optional<TabReading> reading) {
    drop_own_password_request(app, session);
    // The reading and the password check above both need the session, so they must come before it
    // is moved into the engine.
    if (!reading) reading = read_tab(session);
    const engine::DocumentId id = engine::add_session(app.documents.engine, std::move(session));
    const engine::Session* added = session_of(app.documents, id);
    if (!added) return std::unexpected(std::string("the document could not be opened"));
    engine::set_reading_params(app.documents.engine, id, app.user_settings.reading_params);
    // A stamp given by the caller wins; the file is only asked when there is a path and no stamp.
    if (!stamp && path) stamp = read_path_stamp(*path);
    watch_document_file(app.file_watcher, id, stamp);

    if (activate) open_side_panel_for_content(app, *added);
    // Copied out because the next statement moves the reading into the tab.
    const InitialView initial = reading->initial_view;
    app.documents.tabs.push_back(new_tab_from_reading(
        id, std::move(*reading), app.documents.default_view, added->edit_count));
    const std::uint64_t page_count = app.documents.tabs.back().view.page_count;
    if (activate) app.documents.active_tab = app.documents.tabs.size() - 1;
    apply_initial_view(app.documents, app.workspace, initial);
    if (activate) {
        if (app.workspace.tools_panel_open && app.workspace.tools_pane == "organize")
            select_current_page(app.documents.tabs.back());
        switch_to_default_mode(app);
    }
    if (path) remember_recent_file(app, {std::move(name), *path, page_count, file_size});
    // A tab opened in the background keeps its scripts' requests until it
    // is shown.
    if (activate)
        handle_document_script_requests(app, id,
                                        engine::take_script_requests(app.documents.engine, id));
    return id;
}

void close_tab(App& app, std::size_t index) {
    if (index >= app.documents.tabs.size()) return;
    // Moved out before the erase, so the caches and the document id are still at hand for the
    // cleanup below.
    DocumentTab tab = std::move(app.documents.tabs[index]);
    app.documents.tabs.erase(app.documents.tabs.begin() + static_cast<std::ptrdiff_t>(index));
    if (app.gui_context) {
        ShellTextures textures(*app.gui_context);
        drop_page_images(tab.caches, textures);
        drop_paragraph_backdrop(tab.paragraph_backdrop, textures);
        drop_stamp_preview(tab.stamp_preview, textures);
    }
    // The path is read from the session, so this must happen before close_session. A document
    // without a file path is not remembered.
    if (const engine::Session* session = session_of(app.documents, tab.document_id);
        session && session->file_path) {
        // The oldest path is at the front and makes room for the newest at the back.
        if (app.documents.closed_tabs.size() >= kMaxClosedTabs)
            app.documents.closed_tabs.erase(app.documents.closed_tabs.begin());
        app.documents.closed_tabs.push_back(*session->file_path);
    }
    discard_recovery_snapshot(app.recovery, tab.document_id);
    // The work is in the condition: close_session is called until it returns false.
    while (engine::close_session(app.documents.engine, tab.document_id)) {
    }

    if (app.documents.tabs.empty()) {
        app.documents.active_tab.reset();
    } else if (app.documents.active_tab) {
        // With four tabs and tab 2 active, closing 0 moves the index to 1, so the same tab stays
        // active. Closing 2 leaves the index at 2, now the tab that followed. With tab 3 active,
        // closing 3 gives 2, the new last tab. The list is not empty here, so size() - 1 cannot
        // wrap.
        if (*app.documents.active_tab > index) {
            *app.documents.active_tab -= 1;
        } else {
            app.documents.active_tab =
                std::min(*app.documents.active_tab, app.documents.tabs.size() - 1);
        }
    }
}

}  // namespace ts::ui

/*
 * Opens and closes tabs while keeping the engine's sessions, the file watcher, the workspace and
 * the settings in step with the tab list. Adding reads what it needs from the session first,
 * because the session then moves into the engine and is reached by its id. Opening a side panel
 * for the content, switching the mode and handing on script requests happen only for an activated
 * tab. Closing takes the tab out of the list, cleans up what belonged to it and repairs the active
 * index last.
 */
#include "ui/document_files/document_tabs.hpp"

#include <algorithm>

#include "engine/render_settings.hpp"
#include "ui/canvas/document_view.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/initial_view.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/stamp_drag_preview.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/paragraph_backdrop.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/user_settings.hpp"

namespace ts::ui {

namespace {

// Shared buffers match by pointer without a look at their contents. Separate ones are compared
// byte by byte, and a null on just one side is a mismatch that is not dereferenced.
bool same_bytes(const cos::SharedBytes& a, const cos::SharedBytes& b) {
    return a == b || (a && b && *a == *b);
}

// Only the prompt of this very document goes: another document's prompt
// still waits for its password.
void drop_own_password_request(const AreaScope& scope, const engine::Session& session) {
    if (!scope.requests.password_request) return;
    const PasswordRequest& request = *scope.requests.password_request;
    const bool same_path =
        request.path && session.file_path && same_file_path(*request.path, *session.file_path);
    if (same_path || same_bytes(request.bytes, session.file_bytes))
        scope.requests.password_request.reset();
}

void remember_recent_file(const AreaScope& scope, RecentFile file) {
    // The old entry goes before the new one enters at the front, so a path is listed once and the
    // list runs from newest to oldest. The cut at the end therefore drops the oldest.
    std::erase_if(scope.user_settings.recent_files,
                  [&](const RecentFile& f) { return f.path == file.path; });
    scope.user_settings.recent_files.insert(scope.user_settings.recent_files.begin(),
                                            std::move(file));
    if (scope.user_settings.recent_files.size() > kMaxRecentFiles)
        scope.user_settings.recent_files.resize(kMaxRecentFiles);
}

// A document with comments shows them, else its bookmarks, unless the user
// closed the side panel, another one shows, or Read mode keeps it clear.
void open_side_panel_for_content(const AreaScope& scope, const engine::Session& session) {
    // Worked out from the same two settings as in switch_to_default_mode, because that runs later
    // and workspace.mode may still hold the previous mode.
    const WorkspaceMode mode = scope.workspace.forced_mode.value_or(scope.workspace.default_mode);
    if (scope.workspace.side_panel != kNoSidePanel || scope.workspace.right_panel_closed ||
        mode == WorkspaceMode::Read)
        return;
    const inspect::StructureSummary& summary = session.structure.inspected;
    if (!summary.comments.empty()) {
        scope.workspace.side_panel = kCommentsPanel;
    } else if (!summary.outline.empty()) {
        scope.workspace.side_panel = kBookmarksPanel;
    }
}

void switch_to_default_mode(const AreaScope& scope) {
    if (scope.workspace.forced_mode) {
        scope.workspace.mode = *scope.workspace.forced_mode;
    } else if (scope.workspace.default_mode != scope.workspace.mode) {
        // The panel's state is saved across the mode change and put back, so showing a document
        // neither opens nor closes the tools panel.
        const bool tools_open = scope.workspace.tools_panel_open;
        enter_workspace_mode(scope, scope.workspace.default_mode);
        scope.workspace.tools_panel_open = tools_open;
    }
}

}  // namespace

std::expected<engine::DocumentId, std::string> add_document_tab(
    const AreaScope& scope, std::string name, std::optional<std::string> path,
    std::uint64_t file_size, engine::Session session, bool activate, std::optional<FileStamp> stamp,
    std::optional<TabReading> reading) {
    drop_own_password_request(scope, session);
    if (!reading) reading = read_tab(session);
    const engine::DocumentId id = engine::add_session(scope.documents.engine, std::move(session));
    const engine::Session* added = session_of(scope.documents, id);
    if (!added) return std::unexpected(std::string("the document could not be opened"));
    engine::set_reading_params(scope.documents.engine, id, scope.user_settings.reading_params);
    // A stamp handed in is kept even if the file has changed since, so the watcher can still tell
    // the shown version from a newer one.
    if (!stamp && path) stamp = read_path_stamp(*path);
    watch_document_file(scope.file_watcher, id, stamp);

    if (activate) open_side_panel_for_content(scope, *added);
    // Copied out because the reading is moved into the tab by the next statement.
    const InitialView initial = reading->initial_view;
    scope.documents.tabs.push_back(new_tab_from_reading(
        id, std::move(*reading), scope.documents.default_view, added->edit_count));
    const std::uint64_t page_count = scope.documents.tabs.back().view.page_count;
    if (activate) scope.documents.active_tab = scope.documents.tabs.size() - 1;
    apply_initial_view(scope.documents, scope.workspace, initial);
    if (activate) {
        if (scope.workspace.tools_panel_open && scope.workspace.tools_pane == "organize")
            select_current_page(scope.documents.tabs.back());
        switch_to_default_mode(scope);
    }
    if (path) remember_recent_file(scope, {std::move(name), *path, page_count, file_size});
    // A tab opened in the background keeps its scripts' requests until it
    // is shown.
    if (activate)
        scope.edit_scope().script_effects(id,
                                          engine::take_script_requests(scope.documents.engine, id));
    return id;
}

void close_tab(const AreaScope& scope, std::size_t index) {
    if (index >= scope.documents.tabs.size()) return;
    DocumentTab tab = std::move(scope.documents.tabs[index]);
    scope.documents.tabs.erase(scope.documents.tabs.begin() + static_cast<std::ptrdiff_t>(index));
    if (scope.shell) {
        ShellTextures textures(*scope.shell);
        drop_page_images(tab.caches, textures);
        drop_paragraph_backdrop(tool_record<EditingTabRecord>(tab).paragraph_backdrop, textures);
        drop_stamp_preview(tool_record<CommentTabRecord>(tab).stamp_preview, textures);
    }
    // The path has to be read while the session is still open. At ten entries the oldest, at the
    // front, makes room; a document without a path is not recorded.
    if (const engine::Session* session = session_of(scope.documents, tab.document_id);
        session && session->file_path) {
        if (scope.documents.closed_tabs.size() >= kMaxClosedTabs)
            scope.documents.closed_tabs.erase(scope.documents.closed_tabs.begin());
        scope.documents.closed_tabs.push_back(*session->file_path);
    }
    discard_recovery_snapshot(scope.recovery, tab.document_id);
    // The call in the condition does the work and is repeated until it returns false.
    while (engine::close_session(scope.documents.engine, tab.document_id)) {
    }

    if (scope.documents.tabs.empty()) {
        scope.documents.active_tab.reset();
    } else if (scope.documents.active_tab) {
        // The list is already one shorter here. With three tabs and tab 2 active, closing 0 moves
        // the index to 1, the same document; closing 2 gives min(2, 1) = 1, the new last tab. With
        // tab 1 active, closing 1 keeps index 1, where the right neighbour now stands.
        if (*scope.documents.active_tab > index) {
            *scope.documents.active_tab -= 1;
        } else {
            scope.documents.active_tab =
                std::min(*scope.documents.active_tab, scope.documents.tabs.size() - 1);
        }
    }
}

}  // namespace ts::ui

/*
 * Once per frame sync_file_watch matches the watch on disk files to the open documents. It serves
 * a reload request, builds the list of files to watch from the tabs, and hands that list over when
 * it differs from the last one taken. Changes come back as reports in a list shared with the watch
 * thread, or by polling in the same call when work is synchronous. A report that still fits its
 * document starts a reload or, with unsaved changes, only marks the tab.
 */
#include "ui/document_files/watched_files.hpp"

#include <set>
#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/document_files/document_reloads.hpp"
#include "ui/document_files/files_area.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

void take_reload_request(DocumentReloads& reloads, const AreaScope& scope) {
    const auto document = scope.file_watcher.reload_request;
    // Cleared before the reload starts, so one request gives one attempt, even if that attempt
    // fails.
    scope.file_watcher.reload_request.reset();
    if (document)
        start_reload(reloads, scope,
                     {*document, ReloadOrder::Kind::Request, nullptr, std::nullopt});
}

std::vector<WatchRequest> wanted_list(const AreaScope& scope) {
    std::vector<WatchRequest> wanted;
    if (!scope.user_settings.reload_changed_files) return wanted;
    for (const DocumentTab& tab : scope.documents.tabs)
        if (auto request = watch_request_for(scope.documents, scope.file_watcher, tab.document_id))
            wanted.push_back(std::move(*request));
    return wanted;
}

// The tabs, not the wanted list, decide what stays, so turning the setting off keeps the stamps
// and generations of documents still open.
void forget_closed_documents(const AreaScope& scope) {
    std::set<engine::DocumentId> shown;
    for (const DocumentTab& tab : scope.documents.tabs) shown.insert(tab.document_id);
    FileWatcher& watcher = scope.file_watcher;
    for (auto* map : {&watcher.known_stamps, &watcher.saved_stamps})
        std::erase_if(*map, [&](const auto& entry) { return !shown.contains(entry.first); });
    std::erase_if(watcher.generations,
                  [&](const auto& entry) { return !shown.contains(entry.first); });
}

void start_watcher(const AreaScope& scope) {
    // A weak pointer, so that the callback does not keep the shell alive; once the shell is gone
    // it does nothing.
    std::weak_ptr<ShellContext> context = scope.shell;
    auto started = WatchThread::start({nullptr,
                                       scope.file_watcher.reports,
                                       [context] {
                                           if (auto shell = context.lock())
                                               shell->request_repaint();
                                       },
                                       {}});
    if (started) scope.file_watcher.thread = std::move(*started);
}

// The thread starts with the window, before any file is watched, so that
// the first file opened does not wait in its first frame for a thread to be
// made; idle, it sleeps until a list comes.
void start_watcher_with_window(const AreaScope& scope) {
    if (scope.synchronous_work || scope.file_watcher.thread || !scope.shell ||
        !scope.user_settings.reload_changed_files)
        return;
    start_watcher(scope);
}

void hand_over(const AreaScope& scope, std::vector<WatchRequest> wanted) {
    FileWatcher& watcher = scope.file_watcher;
    if (scope.synchronous_work) {
        rebuild_watch_list(watcher.synchronous_entries, wanted);
        watcher.current_list = std::move(wanted);
        return;
    }
    // Without the thread a list is offered again next frame.
    if (!watcher.thread) {
        // Only an empty list is recorded, as it needs no watching; a filled one stays out of
        // current_list, and that difference brings sync_file_watch back here.
        if (wanted.empty()) watcher.current_list = std::move(wanted);
        return;
    }
    if (watcher.thread->send(wanted)) {
        watcher.current_list = std::move(wanted);
    } else {
        // With the thread dropped and current_list unchanged, the next frame can start a new
        // thread and send the list again.
        watcher.thread.reset();
    }
}

void apply_report(DocumentReloads& reloads, const AreaScope& scope, ChangedFile& report) {
    const auto tab = tab_of_document(scope.documents, report.document);
    const engine::Session* session = session_of(scope.documents, report.document);
    // The tab may have closed, or its document taken another path, since the report was made.
    if (!tab || !session || !session->file_path || *session->file_path != report.path) return;
    FileWatcher& watcher = scope.file_watcher;
    // An older generation belongs to an earlier registration of the file, such as the one before a
    // reload.
    if (report.generation != watch_generation(watcher, report.document)) return;
    const auto known = known_stamp(watcher, report.document);
    if (known && *known == report.stamp) return;
    // Recorded before the outcome is known, so the same version is not tried or marked twice, even
    // if it does not load. saved_stamps is left alone, so a version only marked still counts as
    // changed against the saved one.
    watcher.known_stamps[report.document] = report.stamp;
    if (tab_has_unsaved_changes(scope.documents, *tab)) {
        scope.documents.tabs[*tab].changed_on_disk = true;
        return;
    }
    start_reload(
        reloads, scope,
        {report.document, ReloadOrder::Kind::Report, std::move(report.bytes), report.stamp});
}

std::vector<ChangedFile> take_reports(ChangedFileList& list) {
    // The list is emptied in one step under the lock, so that the lock is not held while the
    // reports are applied.
    const std::lock_guard lock(list.lock);
    return std::exchange(list.files, {});
}

}  // namespace

std::optional<WatchRequest> watch_request_for(const Documents& documents,
                                              const FileWatcher& watcher,
                                              engine::DocumentId document) {
    const engine::Session* session = session_of(documents, document);
    if (!session || !session->file_path) return std::nullopt;
    return WatchRequest{*session->file_path, known_stamp(watcher, document), document,
                        watch_generation(watcher, document)};
}

void sync_file_watch(FilesArea& files, const AreaScope& scope) {
    take_reload_request(files.reloads, scope);
    start_watcher_with_window(scope);
    std::vector<WatchRequest> wanted = wanted_list(scope);
    FileWatcher& watcher = scope.file_watcher;
    if (wanted != watcher.current_list) {
        forget_closed_documents(scope);
        hand_over(scope, std::move(wanted));
    }
    if (scope.synchronous_work) {
        // The files are checked before the lock is taken; only the finished reports are added
        // under it.
        WatchPoll poll = check_watched_files(watcher.synchronous_entries);
        const std::lock_guard lock(watcher.reports->lock);
        for (ChangedFile& file : poll.changed) watcher.reports->files.push_back(std::move(file));
    }
    std::vector<ChangedFile> held;
    for (ChangedFile& report : take_reports(*watcher.reports)) {
        // A save writing the file decides first: once it has landed, its own
        // write is no longer reported.
        if (running_save(files.saves, report.document)) {
            held.push_back(std::move(report));
        } else {
            apply_report(files.reloads, scope, report);
        }
    }
    if (held.empty()) return;
    // Held reports go back behind those that arrived meanwhile and are looked at again next frame,
    // by the same rules.
    const std::lock_guard lock(watcher.reports->lock);
    for (ChangedFile& report : held) watcher.reports->files.push_back(std::move(report));
}

void reload_tab_from_bytes(DocumentReloads& reloads, const AreaScope& scope, std::size_t tab_index,
                           cos::SharedBytes bytes) {
    // An index past the last tab is ignored. The order carries the document's id, so it does not
    // depend on the tab keeping its place.
    if (tab_index >= scope.documents.tabs.size()) return;
    start_reload(reloads, scope,
                 {scope.documents.tabs[tab_index].document_id, ReloadOrder::Kind::Report,
                  std::move(bytes), std::nullopt});
}

}  // namespace ts::ui

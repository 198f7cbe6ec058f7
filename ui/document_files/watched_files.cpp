#include "ui/app/watched_files.hpp"

#include <set>
#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/closing.hpp"
#include "ui/app/document_reloads.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

void take_reload_request(App& app) {
    const auto document = app.file_watcher.reload_request;
    app.file_watcher.reload_request.reset();
    if (document) start_reload(app, {*document, ReloadOrder::Kind::Request, nullptr, std::nullopt});
}

std::vector<WatchRequest> wanted_list(const App& app) {
    std::vector<WatchRequest> wanted;
    if (!app.user_settings.reload_changed_files) return wanted;
    for (const DocumentTab& tab : app.documents.tabs)
        if (auto request = watch_request_for(app, tab.document_id))
            wanted.push_back(std::move(*request));
    return wanted;
}

void forget_closed_documents(App& app) {
    std::set<engine::DocumentId> shown;
    for (const DocumentTab& tab : app.documents.tabs) shown.insert(tab.document_id);
    FileWatcher& watcher = app.file_watcher;
    for (auto* map : {&watcher.known_stamps, &watcher.saved_stamps})
        std::erase_if(*map, [&](const auto& entry) { return !shown.contains(entry.first); });
    std::erase_if(watcher.generations,
                  [&](const auto& entry) { return !shown.contains(entry.first); });
}

void start_watcher(App& app) {
    std::weak_ptr<ShellContext> context = app.gui_context;
    auto started = WatchThread::start({nullptr,
                                       app.file_watcher.reports,
                                       [context] {
                                           if (auto shell = context.lock())
                                               shell->request_repaint();
                                       },
                                       {}});
    if (started) app.file_watcher.thread = std::move(*started);
}

// The thread starts with the window, before any file is watched, so that
// the first file opened does not wait in its first frame for a thread to be
// made; idle, it sleeps until a list comes.
void start_watcher_with_window(App& app) {
    if (app.synchronous_work || app.file_watcher.thread || !app.gui_context ||
        !app.user_settings.reload_changed_files)
        return;
    start_watcher(app);
}

void hand_over(App& app, std::vector<WatchRequest> wanted) {
    FileWatcher& watcher = app.file_watcher;
    if (app.synchronous_work) {
        rebuild_watch_list(watcher.synchronous_entries, wanted);
        watcher.current_list = std::move(wanted);
        return;
    }
    // Without the thread a list is offered again next frame.
    if (!watcher.thread) {
        if (wanted.empty()) watcher.current_list = std::move(wanted);
        return;
    }
    if (watcher.thread->send(wanted)) {
        watcher.current_list = std::move(wanted);
    } else {
        watcher.thread.reset();
    }
}

void apply_report(App& app, ChangedFile& report) {
    const auto tab = tab_of_document(app.documents, report.document);
    const engine::Session* session = session_of(app.documents, report.document);
    if (!tab || !session || !session->file_path || *session->file_path != report.path) return;
    FileWatcher& watcher = app.file_watcher;
    if (report.generation != watch_generation(watcher, report.document)) return;
    const auto known = known_stamp(watcher, report.document);
    if (known && *known == report.stamp) return;
    watcher.known_stamps[report.document] = report.stamp;
    if (tab_has_unsaved_changes(app.documents, *tab)) {
        app.documents.tabs[*tab].changed_on_disk = true;
        return;
    }
    start_reload(
        app, {report.document, ReloadOrder::Kind::Report, std::move(report.bytes), report.stamp});
}

std::vector<ChangedFile> take_reports(ChangedFileList& list) {
    const std::lock_guard lock(list.lock);
    return std::exchange(list.files, {});
}

}  // namespace

std::optional<WatchRequest> watch_request_for(const App& app, engine::DocumentId document) {
    const engine::Session* session = session_of(app.documents, document);
    if (!session || !session->file_path) return std::nullopt;
    return WatchRequest{*session->file_path, known_stamp(app.file_watcher, document), document,
                        watch_generation(app.file_watcher, document)};
}

void sync_file_watch(App& app) {
    take_reload_request(app);
    start_watcher_with_window(app);
    std::vector<WatchRequest> wanted = wanted_list(app);
    FileWatcher& watcher = app.file_watcher;
    if (wanted != watcher.current_list) {
        forget_closed_documents(app);
        hand_over(app, std::move(wanted));
    }
    if (app.synchronous_work) {
        WatchPoll poll = check_watched_files(watcher.synchronous_entries);
        const std::lock_guard lock(watcher.reports->lock);
        for (ChangedFile& file : poll.changed) watcher.reports->files.push_back(std::move(file));
    }
    std::vector<ChangedFile> held;
    for (ChangedFile& report : take_reports(*watcher.reports)) {
        // A save writing the file decides first: once it has landed, its own
        // write is no longer reported.
        if (running_save(app.saves, report.document)) {
            held.push_back(std::move(report));
        } else {
            apply_report(app, report);
        }
    }
    if (held.empty()) return;
    const std::lock_guard lock(watcher.reports->lock);
    for (ChangedFile& report : held) watcher.reports->files.push_back(std::move(report));
}

void reload_tab_from_bytes(App& app, std::size_t tab_index, cos::SharedBytes bytes) {
    if (tab_index >= app.documents.tabs.size()) return;
    start_reload(app, {app.documents.tabs[tab_index].document_id, ReloadOrder::Kind::Report,
                       std::move(bytes), std::nullopt});
}

}  // namespace ts::ui

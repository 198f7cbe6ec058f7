/*
 * Carries a prepared save from the frame to a worker and back. start_save records which bytes the
 * session had and hands the writing to run_save, which touches no session. A save that ends within
 * the frame wait lands at once; otherwise it stays in the running list until poll_saves finds it
 * ended. Both ways go through finish_save, where land_save decides whether the session continues
 * from the file, and only then do the follow-ups run.
 */
#include "ui/document_files/save_run.hpp"

#include <algorithm>
#include <utility>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/running_edit.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using Reporter = ToolRunReporter<std::monostate, SaveOutcome>;

// Runs on the worker, from its arguments alone. A stop before the write carries the display name,
// a failed write carries the path, and that is what the notice then shows.
SaveOutcome run_save(const engine::PreparedSave& save, const std::string& path,
                     const std::string& name, const std::function<void()>& hook,
                     const Reporter& report) {
    if (hook) hook();
    auto bytes = engine::write_prepared_save(save);
    // A failed check replaces the bytes with its error, so making and checking leave through the
    // same return, before the file is touched.
    if (bytes) {
        if (auto verified = engine::verify_prepared_save(save, *bytes); !verified)
            bytes = std::unexpected(verified.error());
    }
    if (!bytes) return std::unexpected(SaveStopped{false, name, bytes.error().message()});
    if (const auto written = save_bytes_atomically(path, **bytes); !written)
        return std::unexpected(SaveStopped{true, base::utf8_lossy(path), written.error().text});
    // The file is replaced from here on, so no later step may return SaveStopped; a failed
    // reopening travels in `reopened` instead. The stamp is read right after the write, for the
    // watcher.
    SaveWritten done{*bytes, read_path_stamp(path), std::optional<cos::Document>(), std::nullopt};
    // The program is stopping: nothing continues from the file.
    if (!report({}))
        done.reopened =
            std::unexpected(engine::EngineError::of(engine::EngineError::Kind::Cancelled));
    else
        done.reopened = engine::reopen_prepared_save(save, *bytes);
    // Two levels: the outer one says the reopening worked, the inner one that there is a document.
    // A view-only session has none, and so gets no views.
    if (done.reopened && *done.reopened)
        done.views = engine::read_saved_views(save, **done.reopened);
    return done;
}

void saved_notice(NoticeState& notice, const std::string& path) {
    set_status_message(notice, "Saved {name}", {{"name", path_to_string_lossy(path)}});
}

void reopening_failed(NoticeState& notice, const engine::EngineError& error) {
    // Still begins with "Saved", because the bytes are on disk even though the session couldn't
    // continue from them.
    set_status_message(notice, "Saved, but reopening failed: {e}", {{"e", error.message()}});
}

// The session continues from the written file; false (with the notice)
// when the save stopped or its session could not continue.
bool land_save(const AreaScope& scope, const RunningSave& save, SaveOutcome outcome) {
    const DocumentId document = save.document;
    if (!outcome) {
        const SaveStopped& stopped = outcome.error();
        if (stopped.writing)
            base::logf(base::LogLevel::warn, "tessolan::files", "couldn't save {}: {}",
                       stopped.name, stopped.text);
        else
            base::logf(base::LogLevel::warn, "tessolan::files", "save of {} refused: {}",
                       stopped.name, stopped.text);
        set_status_message(scope.notice, "Couldn't save {name}: {e}",
                           {{"name", stopped.name}, {"e", stopped.text}});
        // The check the flatten before the save left, if any.
        scope.hand_over_signature_check(document);
        return false;
    }
    SaveWritten& written = *outcome;
    base::logf(base::LogLevel::info, "tessolan::files", "saved {} ({} bytes)",
               base::utf8_lossy(save.path), written.bytes->size());
    // Looked up afresh, since frames ran while the worker wrote and the document may have been
    // closed.
    const engine::Session* session = session_of(scope.documents, document);
    // Closed, or replaced by another version while the file was written:
    // what the tab shows is not what was written, and stays as it is.
    if (!session || session->file_bytes != save.from) {
        // The write itself succeeded, so the notice says saved, but false keeps the follow-ups
        // from running on a session that isn't the one written.
        saved_notice(scope.notice, save.path);
        return false;
    }
    // The file on disk is now this version: the watcher must not take it for
    // someone else's change, and the session's saved state is these bytes.
    watch_document_file(scope.file_watcher, document, written.stamp);
    // Checked only after the watcher has the new stamp, because the file on disk has changed
    // whether or not it could be reopened.
    if (!written.reopened) {
        scope.hand_over_signature_check(document);
        reopening_failed(scope.notice, written.reopened.error());
        return false;
    }
    // Bytes, document and views are moved into the session, so `written` must not be read for them
    // afterwards. The signature check is put off here and handed over just below, whether or not
    // the adoption worked.
    const auto adopted = engine::adopt_saved_document(
        scope.documents.engine, document, std::move(written.bytes), std::move(*written.reopened),
        save.path, engine::SignatureRecheck::Later, std::move(written.views));
    scope.hand_over_signature_check(document);
    if (!adopted) {
        reopening_failed(scope.notice, adopted.error());
        return false;
    }
    // Dropped only once the session has adopted the file; each earlier return keeps the recovery
    // snapshot.
    discard_recovery_snapshot(scope.recovery, document);
    if (const auto tab = tab_of_document(scope.documents, document)) {
        if (const engine::Session* saved = session_of(scope.documents, document))
            refresh_tab_after_edit(scope.documents.tabs[*tab], session_pages(*saved));
        scope.documents.tabs[*tab].changed_on_disk = false;
    }
    saved_notice(scope.notice, save.path);
    return true;
}

// The run must have ended, as its result is dereferenced unchecked. The save must also be out of
// the running list by now: a follow-up may start another save, which can grow that list and move
// its elements.
bool finish_save(const AreaScope& scope, RunningSave& save) {
    std::optional<SaveOutcome> outcome = take_tool_run_state(save.run).result;
    if (!land_save(scope, save, std::move(*outcome))) return false;
    for (const SaveCompletion& follow_up : save.on_saved) follow_up(scope);
    return true;
}

}  // namespace

// The pointer goes into the vector, so it is good only until a save is added or removed.
RunningSave* running_save(SaveRuns& runs, DocumentId document) {
    const auto found = std::ranges::find(runs.running, document, &RunningSave::document);
    return found == runs.running.end() ? nullptr : &*found;
}

std::vector<DocumentId> documents_being_saved(const SaveRuns& runs) {
    std::vector<DocumentId> documents;
    for (const RunningSave& save : runs.running) documents.push_back(save.document);
    return documents;
}

bool start_save(SaveRuns& saves, const AreaScope& scope, DocumentId document, std::string path,
                engine::PreparedSave save, SaveCompletion on_saved) {
    const engine::Session* session = session_of(scope.documents, document);
    if (!session) return false;
    // The session's current bytes are kept as `from`; landing compares them with what the session
    // holds then, to notice a document replaced meanwhile. The path is copied here because the
    // worker's closure takes the original below.
    RunningSave running{
        document, path, session->file_name, session->file_bytes, std::chrono::steady_clock::now(),
        {},       {}};
    if (on_saved) running.on_saved.push_back(std::move(on_saved));
    const std::string name = session->file_name;
    // The second function turns a run that fails with only a text, such as one that got no thread,
    // into a stopped save. It lands like any other failure and leaves the file as it was.
    running.run = start_tool_run<std::monostate, SaveOutcome>(
        "tessolan-save",
        [save = std::move(save), path = std::move(path), name, hook = saves.worker_hook](
            const Reporter& report) { return run_save(save, path, name, hook, report); },
        [name](std::string text) -> SaveOutcome {
            return std::unexpected(SaveStopped{false, name, std::move(text)});
        },
        repaint_from_worker(scope.shell));
    // With no frame wait set this blocks until the save ends. A save that lands here never enters
    // the running list.
    if (wait_for_tool_run(running.run, saves.frame_wait)) return finish_save(scope, running);
    saves.running.push_back(std::move(running));
    return false;
}

void poll_saves(SaveRuns& saves, const AreaScope& scope) {
    std::vector<RunningSave> ended;
    std::vector<RunningSave>& running = saves.running;
    for (auto save = running.begin(); save != running.end();) {
        // A zero wait only asks whether the run has ended, so the frame isn't held up.
        if (!wait_for_tool_run(save->run, std::chrono::milliseconds(0))) {
            ++save;
            continue;
        }
        ended.push_back(std::move(*save));
        save = running.erase(save);
    }
    // A follow-up may start another save: the list is left alone meanwhile.
    for (RunningSave& save : ended) finish_save(scope, save);
    if (running.empty() || !scope.shell) return;
    // Frames may stop while nothing happens, so one is asked for when the progress box falls due.
    // Saves are appended as they start, so the front one is the oldest and due first. With a delay
    // of 500 ms and a save begun 200 ms ago, the request would be for 0.3 seconds; once the moment
    // has passed, none is made.
    const auto shown_at = running.front().started + kEditProgressDelay;
    const auto now = std::chrono::steady_clock::now();
    if (now < shown_at)
        scope.shell->request_repaint_after(std::chrono::duration<double>(shown_at - now).count());
}

std::optional<ProgressNotice> save_progress(const SaveRuns& saves,
                                            std::chrono::steady_clock::time_point now) {
    // One box at a time: the first save in starting order that has run long enough gives the
    // notice. The time is passed in, so a caller can ask about a later moment without waiting for
    // it.
    for (const RunningSave& save : saves.running)
        if (auto notice = named_work_notice("Saving {name}…", save.name, save.started, now))
            return notice;
    return std::nullopt;
}

}  // namespace ts::ui

/*
 * Swaps an open document's contents for a changed file or for its last saved version, doing the
 * slow part on a worker. start_reload notes the session's edit count and starts a run;
 * poll_document_reloads takes finished runs, lands them in the app and then starts the order
 * waiting for the same document. Landing compares the noted edit count first, so that edits made
 * during the run are kept. A document has at most one running reload and one waiting order, and
 * replaced data is destroyed on a worker too.
 */
#include "ui/app/document_reloads.hpp"

#include <algorithm>
#include <utility>

#include "base/log.hpp"
#include "engine/save_session.hpp"
#include "ui/app/app.hpp"
#include "ui/app/closing.hpp"
#include "ui/canvas/document_view.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/field_draft.hpp"
#include "ui/canvas/page_rendering.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/reloaded_tab.hpp"
#include "ui/editing/running_edit.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using Kind = ReloadOrder::Kind;

// The new version: the watcher's bytes, or the file read here after its
// stamp, so the stamp is never newer than the bytes.
ReopenedFile reopen_file(const engine::ChangedFileOpen& open, ReloadOrder order) {
    ReopenedFile reopened{order.stamp, std::nullopt};
    cos::SharedBytes bytes = std::move(order.bytes);
    if (order.kind == Kind::Request) {
        // If the file changes between the two reads, the bytes are newer than the stamp and a
        // later comparison still sees a difference; the other order could mark unread contents as
        // known. run_for turns away a Request without a path, so file_path has a value here.
        reopened.stamp = read_path_stamp(*open.file_path);
        auto read = read_local_file(*open.file_path);
        if (!read) {
            // Kept apart from `opened`, because land_reopened reports an unreadable file before it
            // looks at anything else.
            reopened.read_error = std::move(read.error());
            return reopened;
        }
        bytes = std::make_shared<const cos::Bytes>(std::move(*read));
    }
    // The signature check is left out of this run; land_reopened hands it over once the version is
    // adopted.
    reopened.opened =
        engine::open_changed_file(open, std::move(bytes), engine::SignatureRecheck::Later);
    return reopened;
}

// `failure` gives the outcome of a run that could not start or threw.
template <typename Body, typename Failure>
ReloadRun start_run(const App& app, Body body, Failure failure) {
    // The hook is copied out of the app here so that the worker does not read the app while the
    // interface changes it. The lambda is mutable because the bodies move their captures out,
    // which also means a body can run only once.
    return start_tool_run<ToolRunCount, ReloadOutcome>(
        "tessolan-reload",
        [body = std::move(body),
         hook = app.reloads.run_hook](const ToolRunReporter<ToolRunCount, ReloadOutcome>&) mutable {
            if (hook) hook();
            return body();
        },
        failure, repaint_from_worker(app.gui_context));
}

// The run of the order, or none when it has nothing to do (its notice
// says why).
std::optional<ReloadRun> run_for(App& app, ReloadOrder order) {
    if (order.kind == Kind::Revert) {
        auto revert = engine::prepare_revert(app.documents.engine, order.document);
        if (!revert) {
            set_notice_text(app.notice, revert.error().message());
            return std::nullopt;
        }
        // Copied before `revert` moves into the body, since the failure outcome still needs both.
        const engine::DocumentId id = revert->id;
        const std::uint64_t edit_count = revert->edit_count;
        return start_run(
            app,
            [revert = std::move(*revert)]() mutable -> ReloadOutcome {
                engine::run_revert(revert, engine::SignatureRecheck::Later);
                return std::move(revert);
            },
            [id, edit_count](std::string error) -> ReloadOutcome {
                // A run that throws still yields a full revert record with the error inside, so
                // land_revert can treat it like a finished one.
                return engine::SavedVersionRevert{
                    id,
                    edit_count,
                    {},
                    {},
                    std::unexpected(engine::EngineError::with_text(
                        engine::EngineError::Kind::Message, std::move(error))),
                    false};
            });
    }
    auto open = engine::prepare_changed_file(app.documents.engine, order.document);
    // A Request reads the file itself and needs its path; the other kind brings its bytes along
    // and can do without one.
    if (!open || (order.kind == Kind::Request && !open->file_path)) return std::nullopt;
    return start_run(
        app,
        [open = std::move(*open), order = std::move(order)]() mutable -> ReloadOutcome {
            return reopen_file(open, std::move(order));
        },
        [](std::string error) -> ReloadOutcome {
            // read_error stays empty, so a run that threw is reported as a failed reload and not
            // as an unreadable file.
            return ReopenedFile{std::nullopt, std::nullopt,
                                std::unexpected(render::PdfOpenError::other(std::move(error)))};
        });
}

// Destroys replaced data on a worker, because tearing down a large document in the middle of a
// frame could stall the interface. The run stays in `freeing` until poll_document_reloads lets go
// of it.
template <typename Replaced>
void free_on_worker(DocumentReloads& reloads, Replaced replaced) {
    reloads.freeing.push_back(start_tool_run<ToolRunCount, bool>(
        "tessolan-reload",
        [replaced = std::move(replaced)](const ToolRunReporter<ToolRunCount, bool>&) mutable {
            // Moving into a local makes the destructor run inside the body. Left in the capture,
            // the data would live until the lambda itself is destroyed, on whichever thread that
            // happens.
            const Replaced freed = std::move(replaced);
            return true;
        },
        [](std::string) { return false; }, {}));
}

void land_reopened(App& app, const DocumentReload& reload, ReopenedFile& reopened) {
    const engine::DocumentId document = reload.order.document;
    const auto index = tab_of_document(app.documents, document);
    const engine::Session* session = session_of(app.documents, document);
    // The document may have been closed while the worker ran; its result is then dropped.
    if (!index || !session) return;
    if (reopened.read_error) {
        set_status_message(app.notice, "Couldn't read {name}: {e}",
                           {{"name", session->file_name}, {"e", *reopened.read_error}});
        return;
    }
    // Changes made while the worker read the file are not thrown away: the
    // tab offers the new version as for any change to a changed document.
    const bool requested = reload.order.kind == Kind::Request;
    // A run started at edit count 4 is not adopted if the count is now 5. When the document had no
    // unsaved changes at the start, having some now also stops it, even with an equal count. When
    // it already had some, the order was given over them and only the count decides.
    if (session->edit_count != reload.edit_count ||
        (!reload.unsaved && tab_has_unsaved_changes(app.documents, *index))) {
        // The version is noted as known to the watcher, and the tab's flag carries the offer from
        // here on.
        if (reopened.stamp) app.file_watcher.known_stamps[document] = *reopened.stamp;
        app.documents.tabs[*index].changed_on_disk = true;
        return;
    }
    // Done before adoption, so a requested version's stamp is taken over even when its bytes turn
    // out not to open.
    if (requested) watch_document_file(app.file_watcher, document, reopened.stamp);
    using Adopted = std::expected<engine::Session, render::PdfOpenError>;
    // On success this holds the session that was replaced. A version that failed to open skips the
    // engine and joins the same error path as a failed adoption.
    Adopted adopted = reopened.opened ? engine::adopt_changed_file(app.documents.engine, document,
                                                                   std::move(*reopened.opened))
                                      : Adopted(std::unexpected(reopened.opened.error()));
    if (!adopted) {
        base::logf(base::LogLevel::info, "tessolan::files", "couldn't reload {}: {}",
                   session->file_name, adopted.error().message());
        set_status_message(app.notice, "Couldn't reload {name}: {e}",
                           {{"name", session->file_name}, {"e", adopted.error().message()}});
        return;
    }
    free_on_worker(app.reloads, std::move(*adopted));
    // The document now holds this version, so saving over it asks nothing.
    if (!requested && reopened.stamp) app.file_watcher.saved_stamps[document] = *reopened.stamp;
    hand_over_signature_check(app, document);
    // The snapshot was made from the contents that have just been replaced.
    discard_recovery_snapshot(app.recovery, document);
    DocumentTab& tab = app.documents.tabs[*index];
    if (app.gui_context) {
        ShellTextures textures(*app.gui_context);
        // The cached images show the old pages. Dropping them needs the window's textures, which a
        // run without a GUI context does not have.
        drop_page_images(tab.caches, textures);
    }
    // Looked up again, because the earlier pointer dates from before the adoption.
    if (const engine::Session* reloaded = session_of(app.documents, document)) {
        base::logf(base::LogLevel::info, "tessolan::files", "reloaded {}, changed on disk",
                   reloaded->file_path.value_or(reloaded->file_name));
        rebuild_tab_after_reload(tab, *reloaded);
    }
    // Comes last: a script may ask for a page, which must be set on the rebuilt tab, or switch
    // tabs.
    handle_document_script_requests(app, document,
                                    engine::take_script_requests(app.documents.engine, document));
}

void land_revert(App& app, const DocumentReload& reload, engine::SavedVersionRevert& revert) {
    const engine::DocumentId document = reload.order.document;
    const engine::Session* session = session_of(app.documents, document);
    if (!session) return;
    // Only the edit count is compared here, since unsaved changes present at the start are what a
    // revert is meant to discard. Prepared at count 7 and landing at 8, it would also discard an
    // edit the user made afterwards.
    if (session->edit_count != reload.edit_count) {
        set_status_message(app.notice, "{name} changed meanwhile and was not reverted",
                           {{"name", session->file_name}});
        return;
    }
    const auto reverted = engine::finish_revert(app.documents.engine, revert);
    // Handed over before the result is examined, so a failed revert is freed on a worker as well.
    free_on_worker(app.reloads, std::move(revert));
    hand_over_signature_check(app, document);
    if (!reverted) {
        set_notice_text(app.notice, reverted.error().message());
        return;
    }
    const auto index = tab_of_document(app.documents, document);
    if (!index) return;
    DocumentTab& tab = app.documents.tabs[*index];
    if (const engine::Session* now = session_of(app.documents, document))
        refresh_tab_after_edit(tab, session_pages(*now));
    // The drafts, the pending edit and the stale field values belong to the edits just undone;
    // left in place, they could bring those edits back into the reverted document.
    tab.field_draft.reset();
    tab.last_committed_draft.reset();
    tab.pending_edit.reset();
    tab.added_text.draft.reset();
    tab.caches.stale_field_values.clear();
    set_status_message(app.notice, "Reverted to the last saved version", {});
}

void land(App& app, DocumentReload& reload, ReloadOutcome& outcome) {
    if (auto* reopened = std::get_if<ReopenedFile>(&outcome)) {
        land_reopened(app, reload, *reopened);
    } else {
        land_revert(app, reload, std::get<engine::SavedVersionRevert>(outcome));
    }
}

}  // namespace

bool document_reloading(const DocumentReloads& reloads, engine::DocumentId document) {
    return std::ranges::any_of(reloads.running, [document](const DocumentReload& reload) {
        return reload.order.document == document;
    });
}

std::vector<engine::DocumentId> documents_being_reloaded(const DocumentReloads& reloads) {
    std::vector<engine::DocumentId> documents;
    for (const DocumentReload& reload : reloads.running) documents.push_back(reload.order.document);
    return documents;
}

void start_reload(App& app, ReloadOrder order) {
    const auto index = tab_of_document(app.documents, order.document);
    const engine::Session* session = session_of(app.documents, order.document);
    if (!index || !session) return;
    DocumentReloads& reloads = app.reloads;
    if (document_reloading(reloads, order.document)) {
        // Only the newest order waits. If B and then C arrive while A runs, B is dropped and C
        // starts once A has landed.
        std::erase_if(reloads.waiting, [&](const ReloadOrder& waiting) {
            return waiting.document == order.document;
        });
        reloads.waiting.push_back(std::move(order));
        return;
    }
    // Name, edit count and unsaved state are noted before the run starts, as the baseline that
    // landing compares with. The order is copied because run_for consumes the original; its bytes
    // are shared, not duplicated.
    DocumentReload reload{order,
                          session->file_name,
                          session->edit_count,
                          tab_has_unsaved_changes(app.documents, *index),
                          std::chrono::steady_clock::now(),
                          {}};
    std::optional<ReloadRun> run = run_for(app, std::move(order));
    if (!run) return;
    reload.run = std::move(*run);
    reloads.running.push_back(std::move(reload));
    // Headless runs and tests wait for it here.
    if (app.synchronous_work) {
        // The run just pushed is the last one. Polling straight after the wait lands it before
        // start_reload returns.
        wait_for_tool_run(reloads.running.back().run, std::nullopt);
        poll_document_reloads(app);
    } else if (app.gui_context) {
        // Without input no frame might be drawn during the run, so one is asked for at the time
        // the progress notice can first be due.
        app.gui_context->request_repaint_after(
            std::chrono::duration<double>(kEditProgressDelay).count());
    }
}

void poll_document_reloads(App& app) {
    DocumentReloads& reloads = app.reloads;
    let_go_of_ended_runs(reloads.freeing);
    std::vector<engine::DocumentId> ended;
    // The index moves on only past unfinished runs; erasing a finished one brings the next run to
    // the same index.
    for (std::size_t i = 0; i < reloads.running.size();) {
        auto state = take_tool_run_state(reloads.running[i].run);
        if (!state.result) {
            ++i;
            continue;
        }
        // Taken out of `running` before landing, so that the document no longer counts as
        // reloading and no reference into the vector is held should landing start another reload.
        DocumentReload reload = std::move(reloads.running[i]);
        reloads.running.erase(reloads.running.begin() + static_cast<std::ptrdiff_t>(i));
        land(app, reload, *state.result);
        ended.push_back(reload.order.document);
    }
    // Waiting orders start only after the walk above, because start_reload adds to `running` and,
    // with synchronous work, polls again from inside. That inner poll may already have dealt with
    // a document listed here, hence the two checks.
    for (const engine::DocumentId document : ended) {
        const auto next = std::ranges::find(reloads.waiting, document, &ReloadOrder::document);
        if (next == reloads.waiting.end() || document_reloading(reloads, document)) continue;
        // Moved out and erased first, since start_reload can itself change `waiting` and
        // invalidate the iterator.
        ReloadOrder order = std::move(*next);
        reloads.waiting.erase(next);
        // A version reported meanwhile is taken only by a document without
        // unsaved changes, as any report.
        const auto index = tab_of_document(app.documents, document);
        if (order.kind == Kind::Report && index && tab_has_unsaved_changes(app.documents, *index)) {
            app.documents.tabs[*index].changed_on_disk = true;
            continue;
        }
        start_reload(app, std::move(order));
    }
}

// With several reloads under way, the first in starting order that has a notice to give is the one
// shown.
std::optional<ProgressNotice> reload_progress(const DocumentReloads& reloads,
                                              std::chrono::steady_clock::time_point now) {
    for (const DocumentReload& reload : reloads.running)
        if (auto notice = named_work_notice("Reloading {name}…", reload.name, reload.started, now))
            return notice;
    return std::nullopt;
}

}  // namespace ts::ui

/*
 * Replaces an open document by its file's new version or its last saved one. A worker does the
 * reading and parsing; the engine's document and the tab change only when the result lands.
 * start_reload notes the edit count and unsaved changes, run_for picks the worker's body, and
 * poll_document_reloads lands what has ended and starts the order that waited for it. A document
 * has at most one run and one waiting order, a later order taking the place of the waiting one.
 * Polling has to go on for results to land and for freeing runs to be let go.
 */
#include "ui/document_files/document_reloads.hpp"

#include <algorithm>
#include <utility>

#include "base/log.hpp"
#include "engine/save_session.hpp"
#include "ui/canvas/document_view.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/field_draft.hpp"
#include "ui/canvas/page_rendering.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/reloaded_tab.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/running_edit.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/requests/area_scope.hpp"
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
        // A write between the two steps leaves an older stamp beside newer bytes, which at worst
        // costs a needless reload. Read the other way round, a newer stamp could hide that the
        // bytes are old. run_for has made sure that a Request has a path.
        reopened.stamp = read_path_stamp(*open.file_path);
        auto read = read_local_file(*open.file_path);
        if (!read) {
            reopened.read_error = std::move(read.error());
            return reopened;
        }
        bytes = std::make_shared<const cos::Bytes>(std::move(*read));
    }
    // Signatures are left unchecked here; landing hands that work on through
    // hand_over_signature_check.
    reopened.opened =
        engine::open_changed_file(open, std::move(bytes), engine::SignatureRecheck::Later);
    return reopened;
}

// `failure` gives the outcome of a run that could not start or threw.
template <typename Body, typename Failure>
ReloadRun start_run(const DocumentReloads& reloads, const AreaScope& scope, Body body,
                    Failure failure) {
    return start_tool_run<ToolRunCount, ReloadOutcome>(
        "tessolan-reload",
        [body = std::move(body),
         hook = reloads.run_hook](const ToolRunReporter<ToolRunCount, ReloadOutcome>&) mutable {
            if (hook) hook();
            return body();
        },
        failure, repaint_from_worker(scope.shell));
}

// The run of the order, or none when it has nothing to do (its notice
// says why).
std::optional<ReloadRun> run_for(const DocumentReloads& reloads, const AreaScope& scope,
                                 ReloadOrder order) {
    if (order.kind == Kind::Revert) {
        auto revert = engine::prepare_revert(scope.documents.engine, order.document);
        if (!revert) {
            set_notice_text(scope.notice, revert.error().message());
            return std::nullopt;
        }
        // Copied out before `revert` is moved into the run's body. The failure function needs
        // both, and the order in which the two lambdas are built is not fixed, so it can't read
        // them from `revert`.
        const engine::DocumentId id = revert->id;
        const std::uint64_t edit_count = revert->edit_count;
        return start_run(
            reloads, scope,
            [revert = std::move(*revert)]() mutable -> ReloadOutcome {
                engine::run_revert(revert, engine::SignatureRecheck::Later);
                return std::move(revert);
            },
            [id, edit_count](std::string error) -> ReloadOutcome {
                // A run that failed takes the shape of a revert whose result is an error, so
                // land_revert reports it through finish_revert like any other.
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
    auto open = engine::prepare_changed_file(scope.documents.engine, order.document);
    // A Request reads the file itself and can't do without a path; a Report brings its bytes
    // along.
    if (!open || (order.kind == Kind::Request && !open->file_path)) return std::nullopt;
    return start_run(
        reloads, scope,
        [open = std::move(*open), order = std::move(order)]() mutable -> ReloadOutcome {
            return reopen_file(open, std::move(order));
        },
        [](std::string error) -> ReloadOutcome {
            // Without a read_error this lands as a failed open, so the notice says the document
            // couldn't be reloaded, not that the file couldn't be read.
            return ReopenedFile{std::nullopt, std::nullopt,
                                std::unexpected(render::PdfOpenError::other(std::move(error)))};
        });
}

template <typename Replaced>
void free_on_worker(DocumentReloads& reloads, Replaced replaced) {
    reloads.freeing.push_back(start_tool_run<ToolRunCount, bool>(
        "tessolan-reload",
        [replaced = std::move(replaced)](const ToolRunReporter<ToolRunCount, bool>&) mutable {
            // Moving into a local makes the old document's destructor run here, on the worker.
            // Left in the capture, it would live until the function object is destroyed, perhaps
            // on the thread that draws.
            const Replaced freed = std::move(replaced);
            return true;
        },
        [](std::string) { return false; }, {}));
}

void land_reopened(DocumentReloads& reloads, const AreaScope& scope, const DocumentReload& reload,
                   ReopenedFile& reopened) {
    const engine::DocumentId document = reload.order.document;
    const auto index = tab_of_document(scope.documents, document);
    const engine::Session* session = session_of(scope.documents, document);
    // The tab may have been closed while the worker ran; its result is then dropped.
    if (!index || !session) return;
    if (reopened.read_error) {
        set_status_message(scope.notice, "Couldn't read {name}: {e}",
                           {{"name", session->file_name}, {"e", *reopened.read_error}});
        return;
    }
    // Changes made while the worker read the file are not thrown away: the
    // tab offers the new version as for any change to a changed document.
    const bool requested = reload.order.kind == Kind::Request;
    // Two checks are needed because text still being typed doesn't raise the edit count. A count
    // of 4 at the start and 5 now stops the reload. Unsaved changes already there at the start
    // don't, since a Request is meant to drop them, but ones that appeared since then do.
    if (session->edit_count != reload.edit_count ||
        (!reload.unsaved && tab_has_unsaved_changes(scope.documents, *index))) {
        if (reopened.stamp) scope.file_watcher.known_stamps[document] = *reopened.stamp;
        scope.documents.tabs[*index].changed_on_disk = true;
        return;
    }
    // Comes before the result is looked at, so a file that was read but fails to open is still
    // watched from the stamp just taken.
    if (requested) watch_document_file(scope.file_watcher, document, reopened.stamp);
    using Adopted = std::expected<engine::Session, render::PdfOpenError>;
    // On success this holds the session that was replaced, which is freed below. A failed open
    // passes its error along without touching the engine, so the tab keeps the version it had.
    Adopted adopted = reopened.opened ? engine::adopt_changed_file(scope.documents.engine, document,
                                                                   std::move(*reopened.opened))
                                      : Adopted(std::unexpected(reopened.opened.error()));
    if (!adopted) {
        base::logf(base::LogLevel::info, "tessolan::files", "couldn't reload {}: {}",
                   session->file_name, adopted.error().message());
        set_status_message(scope.notice, "Couldn't reload {name}: {e}",
                           {{"name", session->file_name}, {"e", adopted.error().message()}});
        return;
    }
    free_on_worker(reloads, std::move(*adopted));
    // The document now holds this version, so saving over it asks nothing.
    if (!requested && reopened.stamp) scope.file_watcher.saved_stamps[document] = *reopened.stamp;
    scope.hand_over_signature_check(document);
    discard_recovery_snapshot(scope.recovery, document);
    DocumentTab& tab = scope.documents.tabs[*index];
    if (scope.shell) {
        ShellTextures textures(*scope.shell);
        drop_page_images(tab.caches, textures);
    }
    // Looked up again, because adopting has replaced the session that `session` was taken for.
    if (const engine::Session* reloaded = session_of(scope.documents, document)) {
        base::logf(base::LogLevel::info, "tessolan::files", "reloaded {}, changed on disk",
                   reloaded->file_path.value_or(reloaded->file_name));
        rebuild_tab_after_reload(tab, *reloaded);
    }
    // What the new version's scripts asked for is handled as after an edit.
    scope.edit_scope().script_effects(
        document, engine::take_script_requests(scope.documents.engine, document));
}

void land_revert(DocumentReloads& reloads, const AreaScope& scope, const DocumentReload& reload,
                 engine::SavedVersionRevert& revert) {
    const engine::DocumentId document = reload.order.document;
    const engine::Session* session = session_of(scope.documents, document);
    if (!session) return;
    // The revert was prepared for the document at the noted edit count; landing it over a later
    // edit would lose that edit without a word.
    if (session->edit_count != reload.edit_count) {
        set_status_message(scope.notice, "{name} changed meanwhile and was not reverted",
                           {{"name", session->file_name}});
        return;
    }
    const auto reverted = engine::finish_revert(scope.documents.engine, revert);
    // Freeing and the signature check come before the result is looked at, so a failed revert goes
    // through both as well.
    free_on_worker(reloads, std::move(revert));
    scope.hand_over_signature_check(document);
    if (!reverted) {
        set_notice_text(scope.notice, reverted.error().message());
        return;
    }
    const auto index = tab_of_document(scope.documents, document);
    if (!index) return;
    DocumentTab& tab = scope.documents.tabs[*index];
    if (const engine::Session* now = session_of(scope.documents, document))
        refresh_tab_after_edit(tab, session_pages(*now));
    // Input that waits in the tab belongs to the dropped edits. Left here, it would make the tab
    // count as unsaved right after the revert, or be applied to the reverted document.
    tab.field_draft.reset();
    tab.last_committed_draft.reset();
    tab.pending_edit.reset();
    tool_record<EditingTabRecord>(tab).added_text.draft.reset();
    tab.caches.stale_field_values.clear();
    set_status_message(scope.notice, "Reverted to the last saved version", {});
}

void land(DocumentReloads& reloads, const AreaScope& scope, DocumentReload& reload,
          ReloadOutcome& outcome) {
    if (auto* reopened = std::get_if<ReopenedFile>(&outcome)) {
        land_reopened(reloads, scope, reload, *reopened);
    } else {
        land_revert(reloads, scope, reload, std::get<engine::SavedVersionRevert>(outcome));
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

void start_reload(DocumentReloads& reloads, const AreaScope& scope, ReloadOrder order) {
    const auto index = tab_of_document(scope.documents, order.document);
    const engine::Session* session = session_of(scope.documents, order.document);
    if (!index || !session) return;
    // Only the newest order is kept: if two more arrive during a run, the first of them is
    // dropped.
    if (document_reloading(reloads, order.document)) {
        std::erase_if(reloads.waiting, [&](const ReloadOrder& waiting) {
            return waiting.document == order.document;
        });
        reloads.waiting.push_back(std::move(order));
        return;
    }
    // The order is copied here because run_for takes the original; the bytes are shared, not
    // duplicated. The edit count and unsaved state are noted before the run starts, as landing
    // compares against them.
    DocumentReload reload{order,
                          session->file_name,
                          session->edit_count,
                          tab_has_unsaved_changes(scope.documents, *index),
                          std::chrono::steady_clock::now(),
                          {}};
    std::optional<ReloadRun> run = run_for(reloads, scope, std::move(order));
    if (!run) return;
    reload.run = std::move(*run);
    reloads.running.push_back(std::move(reload));
    // Headless runs and tests wait for it here.
    if (scope.synchronous_work) {
        wait_for_tool_run(reloads.running.back().run, std::nullopt);
        poll_document_reloads(reloads, scope);
    } else if (scope.shell) {
        // Asks for a frame at the time the progress notice may fall due, as an idle window might
        // not draw one by itself.
        scope.shell->request_repaint_after(
            std::chrono::duration<double>(kEditProgressDelay).count());
    }
}

void poll_document_reloads(DocumentReloads& reloads, const AreaScope& scope) {
    let_go_of_ended_runs(reloads.freeing);
    std::vector<engine::DocumentId> ended;
    for (std::size_t i = 0; i < reloads.running.size();) {
        auto state = take_tool_run_state(reloads.running[i].run);
        if (!state.result) {
            ++i;
            continue;
        }
        // Taken out of `running` before it lands, so the document no longer counts as reloading
        // and the list may change meanwhile. `i` stays put, since the next run has moved into its
        // place.
        DocumentReload reload = std::move(reloads.running[i]);
        reloads.running.erase(reloads.running.begin() + static_cast<std::ptrdiff_t>(i));
        land(reloads, scope, reload, *state.result);
        ended.push_back(reload.order.document);
    }
    // Waiting orders start only after the loop over `running`: start_reload adds to that list and,
    // with synchronous work, polls again from inside. That is also why each round searches
    // `waiting` afresh.
    for (const engine::DocumentId document : ended) {
        const auto next = std::ranges::find(reloads.waiting, document, &ReloadOrder::document);
        if (next == reloads.waiting.end() || document_reloading(reloads, document)) continue;
        ReloadOrder order = std::move(*next);
        reloads.waiting.erase(next);
        // A version reported meanwhile is taken only by a document without
        // unsaved changes, as any report.
        const auto index = tab_of_document(scope.documents, document);
        // A Report becomes the banner's offer and its order is dropped. A Request or Revert goes
        // ahead, as losing the changes is what it asks for.
        if (order.kind == Kind::Report && index &&
            tab_has_unsaved_changes(scope.documents, *index)) {
            scope.documents.tabs[*index].changed_on_disk = true;
            continue;
        }
        start_reload(reloads, scope, std::move(order));
    }
}

std::optional<ProgressNotice> reload_progress(const DocumentReloads& reloads,
                                              std::chrono::steady_clock::time_point now) {
    // One notice at most is shown, for the earliest run in the list that has one; runs that only
    // free memory are left out.
    for (const DocumentReload& reload : reloads.running)
        if (auto notice = named_work_notice("Reloading {name}…", reload.name, reload.started, now))
            return notice;
    return std::nullopt;
}

}  // namespace ts::ui

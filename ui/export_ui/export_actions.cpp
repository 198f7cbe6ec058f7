/*
 * Carries out exports, imports and merges in two halves around a file dialog: the first half
 * checks and gathers what it needs, the second runs as a continuation once a path is chosen. State
 * crosses the dialog by value inside the continuation, and the continuation gets a fresh scope.
 * Office exports add a stage before the dialog: a run is queued in the transfers, polled until it
 * has a result, and only then asks where to save.
 */
#include "ui/export_ui/export_actions.hpp"

#include <utility>

#include "base/utf8.hpp"
#include "engine/form_data_export.hpp"
#include "engine/office_export.hpp"
#include "engine/source_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/files/chosen_path_steps.hpp"
#include "ui/files/data_exchange.hpp"
#include "ui/files/data_merge.hpp"
#include "ui/files/export_names.hpp"
#include "ui/files/export_progress.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/files/office_export.hpp"
#include "ui/files/office_export_run.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Fills the value slot of on_first_chosen_path for the import, which has nothing to carry across
// the dialog.
struct Nothing {};

// Both the synchronous path and the polled one end here. A failed export shows its error and opens
// no dialog, so a path is asked for only when there is something to write.
void ask_where_to_save(const AreaScope& scope, std::string_view base_name, std::uint8_t format,
                       std::expected<engine::OfficeExport, engine::EngineError> exported) {
    if (!exported) {
        set_notice_display(scope.notice, exported.error());
        return;
    }
    start_file_dialog(
        scope.transfers, scope.notice, scope.shell, office_export_dialog(base_name, format), {},
        on_first_chosen_path(
            std::move(*exported),
            [](const AreaScope& scope, engine::OfficeExport e, const std::string& path) {
                // The left-out information travels with the bytes so that the notice after writing
                // can use it.
                if (e.bytes) write_exported_file(scope.notice, *e.bytes, path, e.left_out);
            }));
}

}  // namespace

void export_document_as(const AreaScope& scope, std::uint8_t format) {
    // The format is checked first, so an unknown one leaves the pending text edit alone. The
    // commit has to come before the job is taken from the session, or text still being typed would
    // be absent from the export.
    if (office_extension(format).empty() || !commit_pending_text_edit(scope.edit_scope())) return;
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    const engine::DocumentId id = tab->document_id;
    // Checked before any reading starts: a document that forbids copying gets neither a run nor a
    // dialog.
    if (!check_copy_allowed(scope.documents, scope.notice, id)) return;
    const engine::Session* session = session_of(scope.documents, id);
    if (!session) return;
    engine::OfficeExportJob job = engine::office_export_job(*session);
    std::string base_name = export_base_name(session->file_name);
    if (scope.synchronous_work) {
        ask_where_to_save(scope, base_name, format,
                          engine::export_document(job, engine::export_format(format)));
        return;
    }
    // A long document takes seconds: its pages are read on a thread of their
    // own, from a copy, while the document stays open for work.
    scope.transfers.office_exports.push_back(
        start_office_export(std::move(job), format, std::move(base_name), scope.shell));
    // Polling at once shows the count without waiting for the next frame, and opens the save
    // dialog straight away if the run has already finished.
    poll_office_exports(scope);
}

void poll_office_exports(const AreaScope& scope) {
    auto& runs = scope.transfers.office_exports;
    bool counted = false;
    // The index advances only past a running export, because erasing a finished one moves its
    // successor into the same slot. With A running, B finished and C running, B is erased at index
    // 1 and C is then examined at index 1.
    for (std::size_t i = 0; i < runs.size();) {
        auto state = take_tool_run_state(runs[i].run);
        if (!state.result) {
            // The oldest export still running is the one counted.
            if (!counted)
                show_export_count(scope.notice, state.progress.done, state.progress.total);
            counted = true;
            ++i;
            continue;
        }
        // Moved out before the erase, since the base name is still needed afterwards; the list no
        // longer holds the run when the dialog starts.
        const OfficeExportRun finished = std::move(runs[i]);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
        ask_where_to_save(scope, finished.base_name, finished.format, std::move(*state.result));
    }
}

// The session id goes into the request, so the export stays tied to the document that was active
// when asked, even if another tab is active when the path is chosen.
void export_comment_or_form_data(const AreaScope& scope, bool comments, bool form_data) {
    if (!commit_pending_text_edit(scope.edit_scope())) return;
    const DocumentTab* tab = active_document_tab(scope.documents);
    const engine::Session* session = tab ? session_of(scope.documents, tab->document_id) : nullptr;
    if (!session) return;
    start_file_dialog(
        scope.transfers, scope.notice, scope.shell,
        data_export_dialog(export_base_name(session->file_name), comments,
                           engine::is_xfa_form(*session)),
        {},
        on_first_chosen_path(DataExport{session->id, comments, form_data},
                             [](const AreaScope& scope, DataExport what, const std::string& path) {
                                 export_data_to_path(scope, what, path);
                             }));
}

void export_data_to_path(const AreaScope& scope, const DataExport& request,
                         const std::string& path) {
    // Committed a second time because edits may have been made between the dialog's start and the
    // choice of a path. The format follows from that path, so it is known only now.
    if (!commit_pending_edits(scope.edit_scope(), request.document)) return;
    auto exported =
        engine::export_form_data(scope.documents.engine, request.document, chosen_data_format(path),
                                 request.comments, request.form_data);
    if (!exported) {
        set_notice_display(scope.notice, exported.error());
        return;
    }
    write_exported_file(scope.notice, *exported, path);
}

void pick_data_to_import(const AreaScope& scope) {
    // Unbound: the data goes into whichever tab is active when a file is chosen.
    start_file_dialog(scope.transfers, scope.notice, scope.shell, data_import_dialog(), {},
                      on_first_chosen_path(
                          Nothing{}, [](const AreaScope& scope, Nothing, const std::string& path) {
                              import_data_from_path(scope, path);
                          }));
}

void import_data_from_path(const AreaScope& scope, const std::string& path) {
    auto bytes = read_local_file(path);
    if (!bytes) {
        set_status_message(scope.notice, kCouldNotRead,
                           {{"name", base::utf8_lossy(path)}, {"e", bytes.error()}});
        return;
    }
    // The import goes through apply_edit like other edits, which makes it undoable; the bare file
    // name gives the step its label, as in "Import form.xfdf".
    apply_edit(scope.edit_scope(), engine::edits::ImportData{path_file_name(path, ""),
                                                             cos::share_bytes(std::move(*bytes))});
}

void pick_data_files_to_merge(const AreaScope& scope) {
    start_file_dialog(scope.transfers, scope.notice, scope.shell, merge_files_dialog(), {},
                      [](const AreaScope& scope, const std::vector<std::string>& paths) {
                          // Takes the whole list of paths, where the other dialogs here use just
                          // the first.
                          read_data_files_to_merge(scope, paths);
                      });
}

void read_data_files_to_merge(const AreaScope& scope, const std::vector<std::string>& paths) {
    auto files = read_every_chosen_file(
        scope.notice, paths, [](const std::string& path) { return path_file_name(path, ""); });
    // Without a value a file could not be read and the merge stops; an empty list also ends here
    // without a dialog.
    if (files && !files->empty()) save_spreadsheet(scope, std::move(*files));
}

// The table is built before the save dialog, so a file that holds no usable form data is reported
// without asking for a path. The number of sources is kept beside the table for the final "Merged
// 2 files into ..." notice.
void save_spreadsheet(const AreaScope& scope, std::vector<ReadFile> files) {
    std::vector<std::pair<std::string, cos::SharedBytes>> sources;
    for (ReadFile& file : files)
        sources.emplace_back(std::move(file.name), cos::share_bytes(std::move(file.bytes)));
    auto table = engine::form_data_to_csv(sources);
    if (!table) {
        set_notice_text(scope.notice, std::move(table.error()));
        return;
    }
    start_file_dialog(scope.transfers, scope.notice, scope.shell, spreadsheet_dialog(), {},
                      on_first_chosen_path(
                          MergedData{std::move(*table), sources.size()},
                          [](const AreaScope& scope, MergedData merged, const std::string& path) {
                              write_spreadsheet(scope.notice, merged, path);
                          }));
}

}  // namespace ts::ui

/*
 * Moves data between documents and files: office exports, comment and form data out and in, and
 * data files merged into one CSV table. The exports settle pending edits first, so that the file
 * holds what the user sees. File dialogs don't return a path here; each gets a continuation that
 * finishes the work once a path is chosen. An office export may first wait in
 * app.transfers.office_exports, which poll_office_exports goes through to show progress and to
 * open the save dialog of each finished run. Errors end up in app.notice.
 */
#include "ui/app/export_actions.hpp"

#include <utility>

#include "base/utf8.hpp"
#include "engine/form_data_export.hpp"
#include "engine/office_export.hpp"
#include "engine/source_documents.hpp"
#include "ui/app/app.hpp"
#include "ui/app/pick_continuations.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/data_exchange.hpp"
#include "ui/files/data_merge.hpp"
#include "ui/files/export_names.hpp"
#include "ui/files/export_progress.hpp"
#include "ui/files/office_export.hpp"
#include "ui/files/office_export_run.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The export is complete before a path is asked for, so a failure shows its notice and no dialog
// opens. On success the result moves into the continuation, which owns it while the dialog is
// open.
void ask_where_to_save(App& app, std::string_view base_name, std::uint8_t format,
                       std::expected<engine::OfficeExport, engine::EngineError> exported) {
    if (!exported) {
        set_notice_display(app.notice, exported.error());
        return;
    }
    start_file_dialog(app.transfers, app.notice, app.gui_context,
                      office_export_dialog(base_name, format), {},
                      on_export_path_chosen(app, std::move(*exported)));
}

}  // namespace

void export_document_as(App& app, std::uint8_t format) {
    // An unknown format is turned away first, so it leaves a pending text edit alone. The export
    // also stops when that edit can't be committed.
    if (office_extension(format).empty() || !commit_pending_text_edit(edit_scope(app))) return;
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const engine::DocumentId id = tab->document_id;
    if (!check_copy_allowed(app.documents, app.notice, id)) return;
    const engine::Session* session = session_of(app.documents, id);
    if (!session) return;
    // The job is made here, from the live session, and the worker is handed only the job and the
    // name. Later edits therefore need no lock against it.
    engine::OfficeExportJob job = engine::office_export_job(*session);
    std::string base_name = export_base_name(session->file_name);
    // In synchronous mode the export is made within this call, so nothing is queued and nothing
    // has to be polled.
    if (app.synchronous_work) {
        ask_where_to_save(app, base_name, format,
                          engine::export_document(job, engine::export_format(format)));
        return;
    }
    // A long document takes seconds: its pages are read on a thread of their
    // own, from a copy, while the document stays open for work.
    app.transfers.office_exports.push_back(
        start_office_export(std::move(job), format, std::move(base_name), app.gui_context));
    // Polling at once shows a count in this frame already. If an older export is still running,
    // its count is the one shown.
    poll_office_exports(app);
}

void poll_office_exports(App& app) {
    auto& runs = app.transfers.office_exports;
    bool counted = false;
    // The index moves on only past runs that are still going, because erasing shifts the next run
    // into the same slot. With A running, B done and C running, B is erased at index 1 and C is
    // then looked at, also at index 1.
    for (std::size_t i = 0; i < runs.size();) {
        auto state = take_tool_run_state(runs[i].run);
        if (!state.result) {
            // The oldest export still running is the one counted.
            if (!counted) show_export_count(app.notice, state.progress.done, state.progress.total);
            counted = true;
            ++i;
            continue;
        }
        // The run is taken out of the list before its dialog starts, so a later poll can't offer
        // the same export twice.
        const OfficeExportRun finished = std::move(runs[i]);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
        ask_where_to_save(app, finished.base_name, finished.format, std::move(*state.result));
    }
}

void export_comment_or_form_data(App& app, bool comments, bool form_data) {
    if (!commit_pending_text_edit(edit_scope(app))) return;
    const DocumentTab* tab = active_document_tab(app.documents);
    // One null check below covers both a missing tab and a tab without a session.
    const engine::Session* session = tab ? session_of(app.documents, tab->document_id) : nullptr;
    if (!session) return;
    // The continuation gets the document's id, not the session pointer, so the document is looked
    // up again after the dialog.
    start_file_dialog(app.transfers, app.notice, app.gui_context,
                      data_export_dialog(export_base_name(session->file_name), comments,
                                         engine::is_xfa_form(*session)),
                      {}, on_data_export_path_chosen(app, {session->id, comments, form_data}));
}

// Time has passed in the dialog, so edits begun meanwhile are committed here again, for the
// requested document, which need not be the active one by now. The data format follows from the
// chosen path.
void export_data_to_path(App& app, const DataExport& request, const std::string& path) {
    if (!commit_pending_edits(edit_scope(app), request.document)) return;
    auto exported =
        engine::export_form_data(app.documents.engine, request.document, chosen_data_format(path),
                                 request.comments, request.form_data);
    if (!exported) {
        set_notice_display(app.notice, exported.error());
        return;
    }
    write_exported_file(app.notice, *exported, path);
}

void pick_data_to_import(App& app) {
    // Unbound: the data goes into whichever tab is active when a file is chosen.
    start_file_dialog(app.transfers, app.notice, app.gui_context, data_import_dialog(), {},
                      on_data_to_import_chosen(app));
}

void import_data_from_path(App& app, const std::string& path) {
    auto bytes = read_local_file(path);
    if (!bytes) {
        // A path can hold bytes that aren't valid UTF-8, so the name is converted lossily for
        // display; the file itself is read by the original path.
        set_status_message(app.notice, kCouldNotRead,
                           {{"name", base::utf8_lossy(path)}, {"e", bytes.error()}});
        return;
    }
    apply_edit(edit_scope(app), engine::edits::ImportData{path_file_name(path, ""),
                                                          cos::share_bytes(std::move(*bytes))});
}

void pick_data_files_to_merge(App& app) {
    // The callback holds the App by reference, so the App has to outlive the dialog.
    start_file_dialog(app.transfers, app.notice, app.gui_context, merge_files_dialog(), {},
                      [&app](const AreaScope&, const std::vector<std::string>& paths) {
                          read_data_files_to_merge(app, paths);
                      });
}

void save_spreadsheet(App& app, std::vector<ReadFile> files) {
    std::vector<std::pair<std::string, cos::SharedBytes>> sources;
    // Names and contents are moved out of the files, in the order given, so the vector's elements
    // are used up after this loop.
    for (ReadFile& file : files)
        sources.emplace_back(std::move(file.name), cos::share_bytes(std::move(file.bytes)));
    auto table = engine::form_data_to_csv(sources);
    if (!table) {
        set_notice_text(app.notice, std::move(table.error()));
        return;
    }
    // The number of merged files travels with the table, because the sources are gone by the time
    // a path is chosen.
    start_file_dialog(app.transfers, app.notice, app.gui_context, spreadsheet_dialog(), {},
                      on_merged_data_path_chosen(app, {std::move(*table), sources.size()}));
}

}  // namespace ts::ui

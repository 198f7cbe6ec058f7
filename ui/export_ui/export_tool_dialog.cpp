/*
 * Connects the Export dialog to the export tool. Drawing is passed on to the dialog's body, and
 * the hook run before closing turns a confirmed dialog into a request, then opens a folder picker
 * whose answer starts the export.
 */
#include "ui/export_ui/export_tool_dialog.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_settings.hpp"
#include "ui/dialogs/export_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/export_ui/export_tool.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

void draw_export(ExportRecords& records, const AreaScope& scope, DialogFrame& frame,
                 ShellContext& context) {
    draw_export_dialog(records.dialog, scope, frame, context);
}

// The dialog still shows, so its kind's payload names the export.
void ask_for_export_folder(ExportRecords& records, const AreaScope& scope, DialogFrame&) {
    // Reads and clears the flag in one step, so a confirmation counts once and a later close
    // without one exports nothing.
    if (!std::exchange(records.dialog.confirmed, false)) return;
    // Must precede the snapshot below, or the text still being typed would be absent from the
    // export.
    if (!commit_pending_text_edit(scope.edit_scope())) return;
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || !check_copy_allowed(scope.documents, scope.notice, tab->document_id)) return;
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    if (!session) return;
    // Caps the payload at the last ExportKind before the cast.
    const std::uint8_t kind = std::min<std::uint8_t>(scope.requests.dialog->payload, 2);
    ExportRequest request = export_request(*session, records.dialog, static_cast<ExportKind>(kind));
    FileDialogRequest folder{FileDialogKind::PickFolder, {}};
    folder.options.title = std::string(tr("Choose a folder for the exported files"));
    // The answer comes later, so the callback owns a copy of the request, made from the document
    // as it is now. It holds runs by reference, which must outlive the picker.
    start_file_dialog(scope.transfers, scope.notice, scope.shell, std::move(folder), {},
                      [&runs = records.runs, request](const AreaScope& later,
                                                      const std::vector<std::string>& paths) {
                          start_export_in_chosen_folder(export_scope(runs, later), request, paths);
                      });
}

constexpr DialogEntry<ExportRecords> kExportDialogs[] = {
    {.kind = Dialog::Export, .draw = draw_export, .before_close = ask_for_export_folder},
};

}  // namespace

std::span<const DialogEntry<ExportRecords>> export_dialogs() { return kExportDialogs; }

}  // namespace ts::ui

#include "ui/files/data_exchange.hpp"

#include "base/utf8.hpp"
#include "engine/form_data_export.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/export_names.hpp"
#include "ui/files/office_export.hpp"
#include "ui/files/pick_continuations.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

FileDialogRequest data_export_dialog(std::string_view base, bool comments, bool xfa_form) {
    const FileFilter xfdf{"XFDF", {"xfdf"}}, fdf{"FDF", {"fdf"}}, xml{"XML", {"xml"}},
        xdp{"XDP", {"xdp"}}, csv{"CSV", {"csv"}}, text{std::string(tr("Text")), {"txt"}};
    FileDialogOptions options;
    options.title = std::string(tr(comments ? "Export comments" : "Export form data"));
    if (comments)
        options.filters = {xfdf, fdf};
    else if (xfa_form)
        options.filters = {xml, xdp, xfdf, fdf, csv, text};
    else
        options.filters = {xfdf, fdf, xml, csv, text};
    options.suggested_name = std::string(base) + (!comments && xfa_form ? ".xml" : ".xfdf");
    return {FileDialogKind::SaveFile, std::move(options)};
}

FileDialogRequest data_import_dialog() {
    FileDialogOptions options;
    options.title = std::string(tr("Import data"));
    options.filters = {
        {std::string(tr("Comment and form data")), {"xfdf", "fdf", "xml", "xdp", "csv", "txt"}}};
    return {FileDialogKind::OpenFile, std::move(options)};
}

void export_comment_or_form_data(App& app, bool comments, bool form_data) {
    if (!commit_pending_text_edit(edit_scope(app))) return;
    const DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* session = tab ? session_of(app.documents, tab->document_id) : nullptr;
    if (!session) return;
    start_file_dialog(app.transfers, app.notice, app.gui_context,
                      data_export_dialog(export_base_name(session->file_name), comments,
                                         engine::is_xfa_form(*session)),
                      {}, on_data_export_path_chosen({session->id, comments, form_data}));
}

void export_data_to_path(App& app, const DataExport& request, const std::string& path) {
    if (!commit_pending_edits(edit_scope(app), request.document)) return;
    auto exported =
        engine::export_form_data(app.documents.engine, request.document, chosen_data_format(path),
                                 request.comments, request.form_data);
    if (!exported) {
        set_notice_display(app.notice, exported.error());
        return;
    }
    write_exported_file(app, *exported, path);
}

void pick_data_to_import(App& app) {
    // Unbound: the data goes into whichever tab is active when a file is chosen.
    start_file_dialog(app.transfers, app.notice, app.gui_context, data_import_dialog(), {},
                      on_data_to_import_chosen());
}

void import_data_from_path(App& app, const std::string& path) {
    auto bytes = read_local_file(path);
    if (!bytes) {
        set_status_message(app.notice, kCouldNotRead,
                           {{"name", base::utf8_lossy(path)}, {"e", bytes.error()}});
        return;
    }
    apply_edit(edit_scope(app), engine::edits::ImportData{path_file_name(path, ""),
                                                          cos::share_bytes(std::move(*bytes))});
}

}  // namespace ts::ui

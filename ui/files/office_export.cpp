#include "ui/files/office_export.hpp"

#include <array>

#include "base/utf8.hpp"
#include "engine/office_export.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/export_names.hpp"
#include "ui/files/pick_continuations.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr std::array<std::string_view, 4> kExtensions = {"docx", "pptx", "html", "rtf"};

}  // namespace

std::string_view office_extension(std::uint8_t format) {
    return format < kExtensions.size() ? kExtensions[format] : std::string_view();
}

FileDialogRequest office_export_dialog(std::string_view base, std::uint8_t format) {
    const std::string extension(office_extension(format));
    FileDialogOptions options;
    options.title = std::string(tr("Export"));
    options.filters = {{extension, {extension}}};
    options.suggested_name = std::string(base) + "." + extension;
    return {FileDialogKind::SaveFile, std::move(options)};
}

void export_document_as(App& app, std::uint8_t format) {
    if (format >= kExtensions.size() || !commit_pending_text_edit(app)) return;
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const engine::DocumentId id = tab->document_id;
    if (!check_copy_allowed(app.documents, app.notice, id)) return;
    const engine::Session* session = session_of(app.documents, id);
    if (!session) return;
    auto exported = engine::export_document(*session, engine::export_format(format));
    if (!exported) {
        set_notice_display(app.notice, exported.error());
        return;
    }
    start_file_dialog(app.transfers, app.notice, app.gui_context,
                      office_export_dialog(export_base_name(session->file_name), format), {},
                      on_export_path_chosen(std::move(*exported)));
}

void write_exported_file(App& app, std::span<const std::uint8_t> bytes, const std::string& path) {
    const std::string shown = base::utf8_lossy(path);
    if (auto written = save_bytes_atomically(path, bytes); !written) {
        set_status_message(app.notice, kCouldNotWrite,
                           {{"name", shown}, {"e", written.error().text}});
        return;
    }
    set_status_message(app.notice, "Exported to {path}", {{"path", shown}});
}

}  // namespace ts::ui

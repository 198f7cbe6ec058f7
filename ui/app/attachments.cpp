/*
 * Reads one attachment out of an open document and either opens it as a new document or offers to
 * save it. Saving spans two steps: open_attachment starts a file dialog with a completion that
 * owns the bytes, and finish_attachment_save writes them once a path is chosen. Failures on the
 * way end in the status notice.
 */
#include "ui/app/attachments.hpp"

#include <memory>

#include "base/utf8.hpp"
#include "inspect/attachments.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/file_names.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/open_file.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void save_attachment(App& app, const std::string& name, cos::SharedBytes bytes) {
    // The completion shares ownership of the bytes, since the document they came from may be
    // closed before a path is chosen. The App is held by reference and must outlive the dialog.
    auto write = [&app, bytes = std::move(bytes)](const AreaScope&,
                                                  const std::vector<std::string>& paths) {
        finish_attachment_save(bytes, app, paths);
    };
    FileDialogOptions options;
    options.suggested_name = name;
    start_file_dialog(app.transfers, app.notice, app.gui_context,
                      {FileDialogKind::SaveFile, std::move(options)}, {}, std::move(write));
}

}  // namespace

void finish_attachment_save(cos::SharedBytes bytes, App& app,
                            const std::vector<std::string>& paths) {
    // An empty path list is how a cancelled dialog arrives here.
    if (paths.empty() || !bytes) return;
    const std::string& path = paths.front();
    if (auto written = save_bytes_atomically(path, *bytes); !written) {
        set_status_message(app.notice, "Couldn't save: {e}", {{"e", written.error().text}});
        return;
    }
    set_status_message(app.notice, "Saved {name}", {{"name", base::utf8_lossy(path)}});
}

void open_attachment(App& app, DocumentId document, std::size_t index, bool open) {
    const engine::Session* session = session_of(app.documents, document);
    // The index may be out of date if the attachment list has changed since it was taken.
    if (!session || index >= session->structure.inspected.attachments.size()) return;
    // By value, so the name used in the notices below does not depend on the session's list.
    const inspect::AttachmentEntry entry = session->structure.inspected.attachments[index];
    auto read = inspect::read_attachment(session->file_bytes, session->password, entry);
    if (!read) {
        set_status_message(app.notice, "Couldn't read {name}: {e}",
                           {{"name", entry.name}, {"e", read.error()}});
        return;
    }
    // The cleaned name goes to the save dialog or the new document; the notices keep the name as
    // the document gives it.
    const std::string name = sanitize_file_name(entry.name);
    auto bytes = std::make_shared<const cos::Bytes>(std::move(*read));
    if (!open) {
        save_attachment(app, name, std::move(bytes));
        return;
    }
    // Set before opening starts, so it stays set even when opening fails.
    app.look.content_shown = true;
    // From memory: an unsaved document, nothing written to disk.
    open_file_bytes(area_scope(app), name, std::move(bytes),
                    [shown = entry.name](const AreaScope& into, const std::string& e) {
                        set_status_message(into.notice, "Couldn't open {name}: {e}",
                                           {{"name", shown}, {"e", e}});
                    });
}

}  // namespace ts::ui

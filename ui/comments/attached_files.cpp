/*
 * Reads a file embedded in an open document and passes its bytes on in memory, either to a new
 * unsaved tab or to the save dialog. The bytes travel as a shared pointer, so they outlive the
 * call that read them while the dialog waits for its answer. Failures at each stage end as a
 * status message in the notice of the scope at hand.
 */
#include "ui/comments/attached_files.hpp"

#include <memory>
#include <utility>

#include "base/utf8.hpp"
#include "inspect/attachments.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/file_names.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/open_file.hpp"
#include "ui/files/open_scope.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The callback owns a share of the bytes until the dialog is answered. It reports to the notice of
// the scope it is given then, not to the one the dialog was started with.
void save_attachment(const AreaScope& scope, const std::string& name, cos::SharedBytes bytes) {
    auto write = [bytes = std::move(bytes)](const AreaScope& answered,
                                            const std::vector<std::string>& paths) {
        finish_attachment_save(bytes, answered.notice, paths);
    };
    FileDialogOptions options;
    options.suggested_name = name;
    start_file_dialog(scope.transfers, scope.notice, scope.shell,
                      {FileDialogKind::SaveFile, std::move(options)}, {}, std::move(write));
}

}  // namespace

void finish_attachment_save(cos::SharedBytes bytes, NoticeState& notice,
                            const std::vector<std::string>& paths) {
    if (paths.empty() || !bytes) return;
    const std::string& path = paths.front();
    if (auto written = save_bytes_atomically(path, *bytes); !written) {
        set_status_message(notice, "Couldn't save: {e}", {{"e", written.error().text}});
        return;
    }
    // A path need not be valid UTF-8, so it is converted before it goes into the message.
    set_status_message(notice, "Saved {name}", {{"name", base::utf8_lossy(path)}});
}

std::optional<AttachmentToOpen> open_attachment(const AreaScope& scope, DocumentId document,
                                                std::size_t index, bool open) {
    const engine::Session* session = session_of(scope.documents, document);
    // The comparison also turns away an index such as size_t(-1), and an empty list turns away
    // every index.
    if (!session || index >= session->structure.inspected.attachments.size()) return std::nullopt;
    const inspect::AttachmentEntry entry = session->structure.inspected.attachments[index];
    auto read = inspect::read_attachment(session->file_bytes, session->password, entry);
    if (!read) {
        set_status_message(scope.notice, "Couldn't read {name}: {e}",
                           {{"name", entry.name}, {"e", read.error()}});
        return std::nullopt;
    }
    // The cleaned name is for the tab and the save dialog; messages keep the attachment's own
    // name.
    const std::string name = sanitize_file_name(entry.name);
    auto bytes = std::make_shared<const cos::Bytes>(std::move(*read));
    if (!open) {
        save_attachment(scope, name, std::move(bytes));
        return std::nullopt;
    }
    return AttachmentToOpen{name, entry.name, std::move(bytes)};
}

void open_attachment_tab(const AreaScope& scope, AttachmentToOpen attachment) {
    scope.open_scope().content_shown = true;
    // The shown name moves into the failure callback, so it is still there if opening fails after
    // this function's argument is gone.
    open_file_bytes(
        scope, attachment.name, std::move(attachment.bytes),
        [shown = std::move(attachment.shown)](const AreaScope& into, const std::string& e) {
            set_status_message(into.notice, "Couldn't open {name}: {e}",
                               {{"name", shown}, {"e", e}});
        });
}

}  // namespace ts::ui

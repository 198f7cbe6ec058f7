/*
 * Places a file attachment comment in two stages. attach_file_comment opens a dialog and sends the
 * page and point along with the request; attach_picked_file later reads the chosen file and passes
 * name and contents to add_file_attachment_comment, which builds and applies the edit. Nothing in
 * the document changes before that last step.
 */
#include "ui/comments/attach_file.hpp"

#include <filesystem>
#include <utility>

#include "ui/canvas/attachment_edit.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_follow_up_record.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void attach_file_comment(FileTransfers& transfers, NoticeState& notice,
                         std::weak_ptr<ShellContext> shell, const Documents& documents,
                         std::uint64_t page, PdfPoint point) {
    FileDialogRequest request;
    request.kind = FileDialogKind::OpenFile;
    request.options.title = std::string(tr(kAttachDialogTitle));
    // The request is bound to the document active now, because the user may switch tabs before the
    // pick arrives. Page and point travel in the follow-up for the same reason.
    start_file_dialog(transfers, notice, std::move(shell), std::move(request),
                      binding_for_active_document(documents), AttachFileComment{page, point});
}

void attach_picked_file(const AttachFileComment& pick, const EditScope& scope,
                        const CommentToolState& tools, const std::vector<std::string>& paths) {
    // An empty list ends the work without a notice. When there are several paths, only the first
    // is attached.
    if (paths.empty()) return;
    const std::string& path = paths.front();
    auto bytes = read_local_file(path);
    // A failed read shows the path and the error in the notice, and no comment is created.
    if (!bytes) {
        set_notice_text(scope.notice, fill_placeholders(tr(kCouldNotRead),
                                                        {{"name", path}, {"e", bytes.error()}}));
        return;
    }
    // Only the last path component becomes the attachment's name, so "/x/a.pdf" is stored as
    // "a.pdf" and the user's folders stay out of the comment.
    std::string name = std::filesystem::path(path).filename().string();
    // The bytes are moved into shared, read-only storage, so a large file is not copied here and
    // later holders can share one buffer.
    add_file_attachment_comment(scope, tools, pick.page, pick.point, std::move(name),
                                std::make_shared<const cos::Bytes>(std::move(*bytes)));
}

void add_file_attachment_comment(const EditScope& scope, const CommentToolState& tools,
                                 std::uint64_t page, PdfPoint point, std::string name,
                                 cos::SharedBytes contents) {
    // Name and contents are moved into the edit and must not be used after this statement.
    const engine::DocumentEdit edit =
        new_comment_edit(page, tools, CommentKind::FileAttachment,
                         attachment_kind(point, std::move(name), std::move(contents)), {});
    // The attachment tool is given up once it placed its comment, unless kept.
    if (DocumentTab* tab = active_document_tab(scope.documents))
        tool_record<EditFollowUpRecord>(*tab).one_shot_tool = true;
    // Comes after the follow-up record is set, so the record is already in place while the edit is
    // applied. Without an active tab the record is skipped and the edit is still passed on.
    apply_edit(scope, edit);
}

}  // namespace ts::ui

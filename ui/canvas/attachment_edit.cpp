/*
 * Builds the add-comment edit for a file the user places on a page. The pending attachment
 * supplies name, description and data, and the caller supplies author, page and point.
 */
#include "ui/canvas/attachment_edit.hpp"

#include <utility>

namespace ts::ui {

annot::kinds::FileAttachment attachment_kind(PdfPoint point, std::string name,
                                             cos::SharedBytes contents) {
    annot::kinds::FileAttachment file;
    file.icon = annot::AttachmentIcon::Paperclip;
    file.position = {point.x, point.y};
    file.file_name = std::move(name);
    // Null contents leave the data field at its default, so the kind still carries icon, position
    // and name.
    if (contents) file.data = std::move(contents);
    return file;
}

engine::DocumentEdit attach_file_edit(const PendingAttachment& attachment, std::string_view author,
                                      std::uint64_t page, double x, double y) {
    annot::NewComment comment;
    comment.author = std::string(author);
    comment.contents = attachment.description;
    comment.page = page;
    comment.kind = attachment_kind({x, y}, attachment.name, attachment.data);
    return engine::edits::AddComment{std::move(comment)};
}

}  // namespace ts::ui

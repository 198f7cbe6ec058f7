#pragma once
// The file attachment comment a placed file becomes.
#include <cstdint>
#include <string>
#include <string_view>

#include "annot/new_comment.hpp"
#include "cos/object.hpp"
#include "engine/document_edit.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/page_tool_state.hpp"

namespace ts::ui {

// A paperclip at the PDF point carrying the file's name and contents.
annot::kinds::FileAttachment attachment_kind(PdfPoint point, std::string name,
                                             cos::SharedBytes contents);

// The edit that places a file chosen beforehand at the PDF point of the page.
engine::DocumentEdit attach_file_edit(const PendingAttachment& attachment, std::string_view author,
                                      std::uint64_t page, double x, double y);

}  // namespace ts::ui

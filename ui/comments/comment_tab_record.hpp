#pragma once
// What the comment tools keep for one tab: the measure tool's state, a
// comment menu's request about a file attachment and the stamp drag
// preview. The tab holds the record in its tool records, made on first use.
#include <optional>

#include "ui/canvas/tab_state.hpp"
#include "ui/comments/attachment_request.hpp"
#include "ui/comments/measure_tool_state.hpp"
#include "ui/comments/stamp_preview_state.hpp"

namespace ts::ui {

struct CommentTabRecord {
    MeasureToolState measure;
    // A comment menu's request about a file attachment, for the view.
    std::optional<AttachmentRequest> attachment_request;
    StampDragPreview stamp_preview;

    CommentTabRecord() = default;
    CommentTabRecord(CommentTabRecord&&) = default;
    CommentTabRecord& operator=(CommentTabRecord&&) = default;
    // A copied tab starts without a stamp preview: its worker and pictures
    // stay with the tab that made them.
    CommentTabRecord(const CommentTabRecord& other)
        : measure(other.measure), attachment_request(other.attachment_request) {}
};

inline CommentTabRecord& comment_tab_record(DocumentTab& tab) {
    return tab.tool_records.get<CommentTabRecord>();
}
inline const CommentTabRecord& comment_tab_record(const DocumentTab& tab) {
    return tab.tool_records.get<CommentTabRecord>();
}

}  // namespace ts::ui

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
};

}  // namespace ts::ui

#pragma once
// What the document view hands the comment layer's page steps each frame.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "inspect/summary.hpp"
#include "ui/canvas/comment_reading.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/canvas/view_session.hpp"

namespace ts::ui {

struct AttachmentRequest;
struct CommentLayerState;
struct CommentToolState;
struct StampDragPreview;
struct MeasureToolState;

// The saved picture a signature or initials tool places: its texture and
// its size in pixels, shown where a click would put it.
struct PlacedPictureCursor {
    void* texture = nullptr;  // the toolkit's texture id
    double width = 0;
    double height = 0;
    bool initials = false;
};

// What the document view hands the comment layer each frame.
struct CommentLayerInputs {
    CommentLayerInputs(CommentLayerState& layer_state, const CommentReading& comments,
                       std::optional<std::pair<std::uint64_t, std::uint64_t>>& selection,
                       bool& reveal, std::optional<engine::DocumentEdit>& edit)
        : state(layer_state),
          reading(comments),
          selected(selection),
          reveal_selected(reveal),
          pending_edit(edit) {}

    // What the comment tools keep in the tab between frames (the comment
    // tools' own record: the view's steps never look inside).
    CommentLayerState& state;
    const CommentReading& reading;  // the document's comments as the tab read them
    std::optional<std::pair<std::uint64_t, std::uint64_t>>& selected;
    bool& reveal_selected;
    std::optional<engine::DocumentEdit>& pending_edit;
    PageTool tool = PageTool::Select;
    bool editing_allowed = false;  // comments may be added, moved and resized
    bool suspended = false;        // all comments hidden: no hits, handles or drawing aids
    const CommentToolState* tools = nullptr;  // author and styles of new comments
    std::span<const LinkArea> links;
    const StampDragPreview* stamp_preview = nullptr;  // none: stamps drag as frames
    std::optional<PlacedPictureCursor> fill_sign_picture;
    // The measure tool's state and what it asks: the session and the unit
    // setting for pages without a drawing scale.
    MeasureToolState* measure = nullptr;
    const engine::Session* session = nullptr;
    std::uint8_t units = 0;
    // What the page menu offers for the selected comment: its attachment's
    // entries (a choice lands in the attachment request) and "Properties…"
    // (in the properties request); both taken by the document view.
    std::span<const inspect::AttachmentEntry> attachments;
    std::optional<AttachmentRequest>* attachment_request = nullptr;
    std::optional<std::pair<std::uint64_t, std::uint64_t>>* properties_request = nullptr;
    // The overlay colour a hovered Redact annotation previews: r, g, b,
    // alpha in 0..1 (alpha 0: nothing shows).
    std::array<double, 4> redact_preview{};
};

}  // namespace ts::ui

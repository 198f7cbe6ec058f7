#pragma once
// The comment layer's steps of each painted page: the comment tools (select,
// move and resize; new notes, text boxes, drawings, shapes, callouts,
// carets, attachments; the eraser), and after the text selection the
// feedback over the page (hover outline, selection frame and handles, the
// shapes just drawn, the shape in progress).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "inspect/summary.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/view_session.hpp"
#include "ui/canvas/attachment_request.hpp"
#include "ui/canvas/comment_drag_state.hpp"
#include "ui/comments/comment_layer.hpp"
#include "ui/comments/tool_state.hpp"

namespace ts::ui {

struct StampDragPreview;
struct MeasureToolState;

inline constexpr float kInkStep = 1.5f;           // screen points between ink points
inline constexpr float kVertexCloseReach = 6.0f;  // screen points around the first vertex
inline constexpr float kVertexRepeat = 2.0f;      // screen points: a click on the last vertex
inline constexpr double kMinCallout = 8.0;        // page units

// What the document view hands the comment layer each frame.
struct CommentLayerInputs {
    CommentLayerInputs(CommentLayerState& layer_state,
                       std::optional<std::pair<std::uint64_t, std::uint64_t>>& selection,
                       bool& reveal, std::optional<engine::DocumentEdit>& edit)
        : state(layer_state), selected(selection), reveal_selected(reveal), pending_edit(edit) {}

    CommentLayerState& state;
    std::optional<std::pair<std::uint64_t, std::uint64_t>>& selected;
    bool& reveal_selected;
    std::optional<engine::DocumentEdit>& pending_edit;
    PageTool tool = PageTool::Select;
    bool editing_allowed = false;  // comments may be added, moved and resized
    bool suspended = false;        // all comments hidden: no hits, handles or drawing aids
    const CommentToolState* tools = nullptr;  // author and styles of new comments
    std::span<const LinkArea> links;
    const StampDragPreview* stamp_preview = nullptr;  // none: stamps drag as frames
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

// The layer of the step's page.
CommentLayer page_comment_layer(const PageStepContext& step, const CommentLayerInputs& in);

void comment_tools_step(PageStepContext& step);
void comment_frames_step(PageStepContext& step);
// A stamp moved or resized over its page rendered without it.
void stamp_preview_step(PageStepContext& step);

}  // namespace ts::ui

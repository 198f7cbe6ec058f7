#pragma once
// The comment layer's steps of each painted page: the comment tools (select,
// move and resize; new notes, text boxes, drawings, shapes, callouts,
// carets, attachments; the eraser), and after the text selection the
// feedback over the page (hover outline, selection frame and handles, the
// shapes just drawn, the shape in progress).
#include "ui/canvas/comment_layer_inputs.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/comments/comment_layer.hpp"
#include "ui/comments/tool_state.hpp"

namespace ts::ui {

inline constexpr float kInkStep = 1.5f;           // screen points between ink points
inline constexpr float kVertexCloseReach = 6.0f;  // screen points around the first vertex
inline constexpr float kVertexRepeat = 2.0f;      // screen points: a click on the last vertex
inline constexpr double kMinCallout = 8.0;        // page units

// The layer of the step's page.
CommentLayer page_comment_layer(const PageStepContext& step, const CommentLayerInputs& in);

void comment_tools_step(PageStepContext& step);
void comment_frames_step(PageStepContext& step);
// A stamp moved or resized over its page rendered without it.
void stamp_preview_step(PageStepContext& step);

}  // namespace ts::ui

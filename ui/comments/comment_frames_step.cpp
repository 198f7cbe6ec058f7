// The comment layer's feedback over a page; it only paints.
#include <imgui.h>

#include "ui/canvas/page_painting.hpp"
#include "ui/comments/comment_drawing.hpp"
#include "ui/comments/comment_layer.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_tools_step.hpp"
#include "ui/comments/stamp_preview_state.hpp"
#include "ui/toolkit/painter.hpp"

namespace ts::ui {

namespace {

constexpr ImU32 kFrameRed = IM_COL32(198, 40, 40, 255);
constexpr ImU32 kHoverRed = IM_COL32(139, 28, 28, 179);
constexpr ImU32 kHandleFill = IM_COL32(255, 255, 255, 255);
constexpr float kFrameGap = 2.0f;
constexpr float kHandleRadius = 4.5f;

void stroke(ImDrawList& draw, const ViewRect& r, ImU32 colour, float radius, StrokeKind kind) {
    stroke_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, colour, radius, 1.0f, kind);
}

// The hint is withheld while a drag is under way or when there is no pointer. Where comments
// overlap, comment_at_point picks the one with the highest index, so a single comment is outlined.
void hover_outline(ImDrawList& draw, const CommentLayer& layer, const CommentLayerInputs& in,
                   std::optional<ViewPoint> pointer) {
    if (!std::holds_alternative<std::monostate>(in.state.drag) || !pointer) return;
    const annot::CommentRecord* c = comment_at_point(layer, *pointer);
    if (!c) return;
    const bool tool_shows = in.tool.kind == PageToolKind::Select ||
                            (in.tool.kind == PageToolKind::FillSign && c->fill_sign);
    // The selected comment gets its frame from selection_frame, so it is left out here; otherwise
    // two reds would surround it. Page and index must both match, since the index alone does not
    // identify a comment across pages.
    const bool selected =
        in.selected && in.selected->first == c->page && in.selected->second == c->index;
    if (!tool_shows || selected) return;
    for (const ViewRect& r : comment_screen_shape(layer, *c))
        stroke(draw, r.grown(kFrameGap), kHoverRed, 2.0f, StrokeKind::Outside);
}

// A stamp moved over the page painted without it shows as its picture alone.
bool moved_over_its_preview(const CommentLayerInputs& in, const annot::CommentRecord& c) {
    // The preview's key and the current move must both name this comment. A resize of the same
    // stamp, or a preview without a picture, gives false and the frame is drawn as usual.
    const StampDragPreview* stamp = in.stamp_preview;
    const auto* move = std::get_if<CommentMove>(&in.state.drag);
    return stamp && stamp->preview && stamp->key && stamp->key->page == c.page &&
           stamp->key->index == c.index && move && move->page == c.page && move->index == c.index;
}

void selection_frame(ImDrawList& draw, const CommentLayer& layer, const CommentLayerInputs& in,
                     const PagePointer& p) {
    if (!in.selected || in.selected->first != layer.page || in.suspended) return;
    const annot::CommentRecord* c = layer_comment(layer, in.selected->second);
    if (!c) return;
    // A text markup is framed per quadrilateral and returns here, so a highlight over three lines
    // gets three outlines. It has no handles, and its outline follows neither a drag nor a pending
    // edit.
    if (is_text_markup(c->subtype)) {
        for (const ViewRect& r : comment_screen_shape(layer, *c))
            stroke(draw, r.grown(kFrameGap), kFrameRed, 0, StrokeKind::Middle);
        return;
    }
    if (moved_over_its_preview(in, *c)) return;
    const engine::DocumentEdit* pending = in.pending_edit ? &*in.pending_edit : nullptr;
    const ViewRect r =
        comment_screen_rect(layer, *c, in.state.drag, p.latest, p.shift, pending).grown(kFrameGap);
    // comment_rect_to_screen answers NaN for a page out of range and carries a bad /Rect through
    // as not finite, so such a frame is dropped before it reaches the draw list.
    if (!(std::isfinite(r.min_x) && std::isfinite(r.min_y) && std::isfinite(r.max_x) &&
          std::isfinite(r.max_y)))
        return;
    stroke(draw, r, kFrameRed, 0, StrokeKind::Middle);
    if (!in.editing_allowed || !is_box_comment(*c)) return;
    // The handles sit on the grown frame, while resize_handle_at measures from the ungrown
    // rectangle. If kFrameGap grows, kHandleReach must still cover the distance between the two.
    for (const CommentResizeHandle h : handle_order()) {
        const ViewPoint at = handle_point(r, h);
        draw.AddCircleFilled({at.x, at.y}, kHandleRadius, kHandleFill);
        draw.AddCircle({at.x, at.y}, kHandleRadius, kFrameRed, 0, 1.0f);
    }
}

}  // namespace

void comment_frames_step(PageStepContext& step) {
    PagePaintInputs& inputs = step.inputs;
    // The page check has to come before the layer is used, because page_to_screen_point and
    // comment_screen_to_page index the page list without a check of their own.
    if (!inputs.comment_layer || step.page >= inputs.pages.size()) return;
    CommentLayerInputs& in = *inputs.comment_layer;
    const CommentLayer layer = page_comment_layer(step, in);
    const PagePointer& p = inputs.area.overlays.pointer;
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    // The page image shows applied shapes once it is fresh.
    if (const auto image = inputs.caches.page_images.find(step.page);
        image != inputs.caches.page_images.end() && !image->second.stale)
        forget_drawn_shapes(in.state, step.page);

    hover_outline(draw, layer, in, p.latest);
    selection_frame(draw, layer, in, p);
    // A finished shape is painted here until the page image is fresh or kRecentShapeLife has
    // passed. The forgetting above must run first, or a shape already in the image would be
    // painted a second time over it.
    for (const DrawnShape& shape : in.state.recent_shapes)
        if (shape.page == step.page && p.now - shape.time < kRecentShapeLife)
            draw_tool_preview(draw, layer, shape.kind, shape.points, std::nullopt);
    // A trail still being drawn also gets the latest pointer position, unlike the finished shapes
    // above, which are complete and pass none.
    if (const auto* trail = std::get_if<CommentTrail>(&in.state.drag);
        trail && trail->page == step.page)
        draw_tool_preview(draw, layer, trail->kind, trail->points, p.latest);
}

}  // namespace ts::ui

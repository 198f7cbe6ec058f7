// A dragged stamp over its page painted without it: the page from the
// preview's background, the stamp's picture at its new place.
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_tools_step.hpp"
#include "ui/comments/stamp_drag_preview.hpp"

namespace ts::ui {

// Paints one page during a stamp drag, and returns without drawing unless this page holds the
// previewed stamp, its background is ready, the tool is Select or FillSign, and stamp_dragged
// confirms the drag.
void stamp_preview_step(PageStepContext& step) {
    PagePaintInputs& inputs = step.inputs;
    if (!inputs.comment_layer || step.page >= inputs.pages.size()) return;
    CommentLayerInputs& in = *inputs.comment_layer;
    const StampDragPreview* preview = in.stamp_preview;
    const bool tool =
        in.tool.kind == PageToolKind::Select || in.tool.kind == PageToolKind::FillSign;
    // The order matters: the key is dereferenced only after both the preview pointer and the key
    // are known to be set.
    if (!preview || !preview->preview || !preview->key || preview->key->page != step.page ||
        !tool || in.suspended || !preview->background)
        return;
    if (!stamp_dragged(*preview, in.state.drag, in.pending_edit, step.page)) return;
    const CommentLayer layer = page_comment_layer(step, in);
    const annot::CommentRecord* stamp = layer_comment(layer, preview->key->index);
    if (!stamp || stamp->subtype == "Popup" || stamp->in_reply_to) return;
    const PagePointer& p = inputs.area.overlays.pointer;
    const engine::DocumentEdit* pending = in.pending_edit ? &*in.pending_edit : nullptr;
    const ViewRect screen =
        comment_screen_rect(layer, *stamp, in.state.drag, p.latest, p.shift, pending);
    const std::array<double, 4> rect = comment_screen_rect_to_page(layer, screen);
    // Keeps infinite or NaN coordinates out of the draw list.
    if (!std::ranges::all_of(rect, [](double v) { return std::isfinite(v); })) return;
    const int alpha = std::clamp(int(std::lround(preview->opacity * 255.0f)), 0, 255);
    // Opacity 0.5 gives 128 in all four channels, so colour fades together with alpha, as
    // premultiplied pixels need.
    const ImU32 tint = IM_COL32(alpha, alpha, alpha, alpha);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const ViewRect& page = step.geometry.rect;
    // Cuts off the part of a stamp dragged past the page's edge.
    draw.PushClipRect({page.min_x, page.min_y}, {page.max_x, page.max_y}, true);
    // The background goes first, covering the page image that still shows the stamp at its old
    // place; the moved picture then lies on top.
    paint_page_texture(draw, *preview->background, step.geometry, 0, 0, 1, 1);
    paint_placed_image(draw, preview->preview->stamp, step.geometry, inputs.pages[step.page], rect,
                       preview->rotation, tint);
    draw.PopClipRect();
}

}  // namespace ts::ui

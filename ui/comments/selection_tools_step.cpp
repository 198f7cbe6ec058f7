/*
 * Turns a finished text selection into a comment edit, a replace-text request or redaction marks,
 * then paints the preview for a hovered Redact annotation. selection_tools_step runs once per
 * page: convert_selection looks for the end of a drag or a double click and picks the branch from
 * the active tool, and take_selection lets only the page that owns the selection use it up.
 * Results are left in the state of the comment layer or the area tools, or as a pending edit; the
 * document is not changed here.
 */
#include "ui/comments/selection_tools_step.hpp"

#include <imgui.h>

#include <algorithm>
#include <utility>

#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/comments/comment_layer.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_tools_step.hpp"
#include "ui/comments/text_markups.hpp"
#include "ui/toolkit/painter.hpp"

namespace ts::ui {

namespace {

using Selection = std::pair<std::uint64_t, std::vector<Quad>>;

// The selection when it lies on the step's page; it is then taken off the tab.
std::optional<std::vector<Quad>> take_selection(PageStepContext& step) {
    // The page is compared before anything is reset: on another page's step the selection has to
    // stay for its owner.
    PagePaintInputs& in = step.inputs;
    auto selection = selection_quads(in.view, in.caches, in.pages);
    if (!selection || selection->first != step.page) return std::nullopt;
    in.view.text_selection.reset();
    in.area.overlays.menu_selection.reset();
    return std::move(selection->second);
}

// The composer opens at the top right of the last line.
PdfPoint replacement_anchor(const std::vector<Quad>& quads) {
    // A quad lists x, y pairs as top left, top right, bottom left, bottom right. For 150 150 200
    // 150 150 130 200 130 the anchor is (200, 150).
    if (quads.empty()) return {};
    const Quad& q = quads.back();
    return {std::max(q[2], q[6]), std::max(q[1], q[3])};
}

void comment_from_selection(PageStepContext& step, CommentLayerInputs& layer, CommentKind kind) {
    auto quads = take_selection(step);
    if (!quads) return;
    if (kind == CommentKind::ReplaceText) {
        CommentTextRequest request;
        request.kind = CommentTextKind::Replacement;
        request.page = step.page;
        request.point = replacement_anchor(*quads);
        request.editor_open = true;
        layer.state.replace_quads = std::move(*quads);
        layer.state.text_request = std::move(request);
        return;
    }
    // Reads *layer.tools, so the caller must have checked that pointer, as convert_selection does.
    layer.pending_edit = text_markup_edit(step.page, std::move(*quads), kind, *layer.tools);
}

// Clamps, then cuts off the fraction: 0.5 gives 127, 2 gives 255 and -1 gives 0.
std::uint8_t channel_byte(double c) {
    return static_cast<std::uint8_t>(std::clamp(c * 255.0, 0.0, 255.0));
}

// The hovered Redact annotation's areas in its overlay colour.
void preview_redaction(PageStepContext& step, const CommentLayerInputs& layer) {
    const PagePointer& p = step.inputs.area.overlays.pointer;
    // No preview without a pointer position or while a drag of the comment layer is under way.
    if (!p.latest || !std::holds_alternative<std::monostate>(layer.state.drag)) return;
    const CommentLayer comments = page_comment_layer(step, layer);
    const annot::CommentRecord* hovered = comment_at_point(comments, *p.latest);
    if (!hovered || hovered->subtype != "Redact") return;
    const ImU32 colour = to_imgui(redact_preview_colour(layer.redact_preview));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (const ViewRect& r : comment_quad_areas(comments, *hovered))
        fill_rect(draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, colour, 0);
}

void convert_selection(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    const PagePointer& p = in.area.overlays.pointer;
    const bool double_click = p.clicked && p.click_count == 2;
    // A drag that marked an area is no selection gesture.
    const bool area_gesture = in.area_tools && in.area_tools->click_consumed;
    if (!(p.drag_stopped || double_click) || area_gesture) return;
    const PageTool tool = in.area_tools ? in.area_tools->tool : in.tools.tool;
    if (tool.kind == PageToolKind::Comment && in.comment_layer &&
        in.comment_layer->editing_allowed && in.comment_layer->tools) {
        const auto kind = static_cast<CommentKind>(tool.sub);
        if (is_text_markup_tool(kind) || kind == CommentKind::ReplaceText)
            comment_from_selection(step, *in.comment_layer, kind);
        // A comment tool ends here even when its kind takes no selection, so the text then stays
        // selected.
        return;
    }
    if (tool.kind != PageToolKind::Redact || !in.area_tools || !in.area_tools->modify_allowed ||
        in.area_tools->state.mark_drag)
        return;
    if (auto quads = take_selection(step))
        in.area_tools->state.marked_area = MarkedArea{step.page, std::move(*quads)};
}

}  // namespace

Color32 redact_preview_colour(const std::array<double, 4>& rgba) {
    const auto a = channel_byte(rgba[3]);
    if (a == 0) return {0, 0, 0, 0};
    Color32 c{channel_byte(rgba[0]), channel_byte(rgba[1]), channel_byte(rgba[2]), a};
    if (a == 255) return c;
    // v * a / 255, rounded, without a division: 51 at alpha 63 is 3213, and 3213 / 255 = 12.6
    // becomes 13.
    const auto premultiply = [a](std::uint8_t v) {
        const unsigned t = unsigned(v) * a;
        return static_cast<std::uint8_t>((t + 128 + ((t + 128) >> 8)) >> 8);
    };
    return {premultiply(c.r), premultiply(c.g), premultiply(c.b), a};
}

void selection_tools_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (in.view_locked) return;
    convert_selection(step);
    if (in.comment_layer) preview_redaction(step, *in.comment_layer);
}

}  // namespace ts::ui

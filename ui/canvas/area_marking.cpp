/*
 * Runs the drag that marks a rectangle on a page, one page per call. state.mark_drag carries the
 * drag from frame to frame with its page and start point, so only the step for that page paints
 * and finishes it. The end clamps the rectangle to the page, converts it to PDF space and stores
 * it in state.marked_area. While a drag is in hand, click_consumed and pointer_taken are set so
 * that other code can leave the press alone.
 */
#include "ui/canvas/area_marking.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/canvas/comment_layer_inputs.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/text_selection_step.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

constexpr ImU32 kMarkFill = IM_COL32(27, 4, 4, 31);  // the redaction red at alpha 31, premultiplied
constexpr ImU32 kMarkStroke = IM_COL32(227, 34, 34, 255);
constexpr float kMarkStrokeWidth = 1.5f;

bool over_text(const PageStepContext& step, ViewPoint screen) {
    // A page whose text is absent from the cache or held as null counts as having no text, so a
    // drag can start anywhere on it.
    const auto text = step.inputs.caches.page_texts.find(step.page);
    if (text == step.inputs.caches.page_texts.end() || !text->second) return false;
    return over_text_run(*text->second, screen_to_page_units(step.geometry, screen));
}

// The rectangle under the pointer while the drag lasts, not clamped.
void paint_mark_drag(ViewPoint start, ViewPoint pointer) {
    const ImVec2 min{std::min(start.x, pointer.x), std::min(start.y, pointer.y)};
    const ImVec2 max{std::max(start.x, pointer.x), std::max(start.y, pointer.y)};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    fill_rect(draw, min, max, kMarkFill, 0);
    stroke_rect(draw, min, max, kMarkStroke, 0, kMarkStrokeWidth, StrokeKind::Inside);
}

void finish_drag(PageStepContext& step, PageToolState& state, ViewPoint start,
                 std::optional<ViewPoint> end) {
    // Cleared before the checks, so a rejected rectangle ends the drag too. Without a known end
    // the rectangle shrinks to the start point and fails the minimum side.
    state.mark_drag.reset();
    const ViewRect r = clamped_drag_rect(start, end.value_or(start), step.geometry.rect);
    // The negated form also rejects NaN sides, for which every >= is false. Sides are measured
    // after clamping.
    if (!(r.width() >= kMinMarkedSide && r.height() >= kMinMarkedSide) ||
        step.page >= step.inputs.pages.size())
        return;
    const PdfPoint a =
        screen_to_page_point(step.geometry, step.inputs.pages, step.page, {r.min_x, r.min_y});
    const PdfPoint b =
        screen_to_page_point(step.geometry, step.inputs.pages, step.page, {r.max_x, r.max_y});
    state.marked_area = MarkedArea{step.page, {pdf_area_quad(a, b)}};
}

}  // namespace

annot::Quad pdf_area_quad(PdfPoint a, PdfPoint b) {
    // pdf_rect puts the minima first: (200, 10) and (100, 50) give 100, 10, 200, 50. PDF y grows
    // upward, so r[3] is the upper edge.
    const std::array<double, 4> r = pdf_rect(a, b);
    return {r[0], r[3], r[2], r[3], r[0], r[1], r[2], r[1]};
}

bool area_marking_on(const PagePaintInputs& in) {
    if (!in.area_tools) return false;
    const PageTool tool = in.area_tools->tool;
    if (tool.kind == PageToolKind::Redact) return in.area_tools->modify_allowed;
    return tool == comment_page_tool(static_cast<std::uint8_t>(CommentKind::Highlight)) &&
           in.comment_layer && in.comment_layer->editing_allowed;
}

void area_marking_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (in.view_locked || !area_marking_on(in)) return;
    PageToolState& state = in.area_tools->state;
    const PagePointer& p = in.area.overlays.pointer;
    // A running drag comes before the tests for page and text, so it continues when the pointer
    // leaves the page or crosses text.
    if (state.mark_drag && state.mark_drag->page == step.page) {
        // The text selection leaves this press alone.
        in.area_tools->click_consumed = true;
        step.facts.pointer_taken = true;
        const ViewPoint start = state.mark_drag->start;
        // Either a reported stop or a button that is already up ends the drag, so it cannot stay
        // open after a release that was not reported here.
        if (!p.drag_stopped && ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
            if (p.latest) paint_mark_drag(start, *p.latest);
            return;
        }
        finish_drag(step, state, start, p.latest);
        return;
    }
    if (p.quick_drag_from && step.geometry.rect.contains(*p.quick_drag_from) &&
        !over_text(step, *p.quick_drag_from)) {
        in.area_tools->click_consumed = true;
        step.facts.pointer_taken = true;
        finish_drag(step, state, *p.quick_drag_from, p.latest);
        return;
    }
    if (!p.latest || !step.geometry.rect.contains(*p.latest)) return;
    if (!over_text(step, *p.latest) && step.facts.cursor_free) {
        set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::Crosshair);
        step.facts.cursor_free = false;
    }
    if (!p.drag_started) return;
    // The drag counts from where the button went down. The pointer may have moved off a text run
    // since then, so the press point is tested for text separately.
    const ViewPoint start = p.press_origin.value_or(*p.latest);
    if (over_text(step, start)) return;
    state.mark_drag = MarkDrag{step.page, start};
    in.area_tools->click_consumed = true;
    step.facts.pointer_taken = true;
}

}  // namespace ts::ui

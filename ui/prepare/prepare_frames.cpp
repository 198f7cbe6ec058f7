/*
 * Paints the Prepare Form overlay of one page into the current ImGui window: a translucent fill,
 * an outline and a name plate for each widget with a finite rectangle, and a heavier frame with
 * corner handles for the primary one. Selection and gesture are read from PrepareState and left
 * unchanged. A move or resize is therefore a preview worked out afresh in each frame from the
 * widget's stored rectangle and the pointer's distance from the gesture's start. The band of a new
 * field or a marquee is painted last, over the widgets.
 */
#include "ui/prepare/prepare_frames.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/pointer_facts.hpp"
#include "ui/prepare/widget_geometry.hpp"
#include "ui/prepare/widget_index.hpp"
#include "ui/toolkit/painter.hpp"

namespace ts::ui {

namespace {

// The toolkit's colours are straight alpha.
constexpr ImU32 kPrepareWidgetFill = IM_COL32(77, 149, 241, 89);
constexpr ImU32 kPrepareBlue = IM_COL32(20, 115, 230, 255);
constexpr ImU32 kUnselectedOutline = IM_COL32(90, 90, 90, 255);
constexpr ImU32 kPlateBlack = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kPlateWhite = IM_COL32(255, 255, 255, 255);
constexpr float kCornerHandleRadius = 3.5f;

ImVec2 plate_point(ViewPoint p) { return {p.x, p.y}; }

// One NaN or infinite edge rejects the whole rectangle. NaN compares false with everything, so it
// would slip through later range tests and reach the draw list as a vertex.
bool finite_frame_rect(const ViewRect& r) {
    return std::isfinite(r.min_x) && std::isfinite(r.min_y) && std::isfinite(r.max_x) &&
           std::isfinite(r.max_y);
}

// Only the width decides where the plate goes. A plate that fits across but is taller than the
// widget stays centred and is cut by the clip below.
void paint_plate(ImDrawList& draw, const ViewRect& r, std::string_view text, float size,
                 bool primary) {
    ImFont* font = ImGui::GetFont();
    const char* begin = text.data();
    const char* end = begin + text.size();
    const ImVec2 measured = font->CalcTextSizeA(size, FLT_MAX, 0, begin, end);
    const ImVec2 centre{(r.min_x + r.max_x) / 2, (r.min_y + r.max_y) / 2};
    const float plate_width = measured.x + 6, plate_height = measured.y + 2;
    // A widget narrower than its name (a check box, a radio button) keeps
    // its face free: the plate stands beside it, to the right.
    const bool beside = plate_width > r.max_x - r.min_x;
    // For example, a name 40 wide makes a plate 46 wide; on a check box from x 100 to 114 it does
    // not fit and starts at 117.
    const ImVec2 plate_min{beside ? r.max_x + 3 : centre.x - plate_width / 2,
                           centre.y - plate_height / 2};
    const ImVec2 plate_max{plate_min.x + plate_width, plate_min.y + plate_height};
    // Cut at the widget's edges, within the page area's clip.
    if (!beside) draw.PushClipRect({r.min_x, r.min_y}, {r.max_x, r.max_y}, true);
    fill_rect(&draw, plate_min, plate_max, primary ? kPrepareBlue : kPlateBlack, 1);
    draw.AddText(font, size, {plate_min.x + 3, plate_min.y + 1}, kPlateWhite, begin, end);
    // Popped under the same condition as the push; an unmatched pop would remove the clip of the
    // surrounding page area.
    if (!beside) draw.PopClipRect();
}

void paint_primary_frame(ImDrawList& draw, const ViewRect& r) {
    // The frame begins 1 point outside the widget and is 2 thick, so it ends 3 points out. The
    // handles reach about 4 (radius 3.5 plus half of the 1.5 stroke) and are drawn afterwards to
    // cover the frame's corners.
    stroke_rect(&draw, {r.min_x - 1, r.min_y - 1}, {r.max_x + 1, r.max_y + 1}, kPrepareBlue, 0,
                2.0f, StrokeKind::Outside);
    for (const ViewPoint corner : {ViewPoint{r.min_x, r.min_y}, ViewPoint{r.max_x, r.min_y},
                                   ViewPoint{r.min_x, r.max_y}, ViewPoint{r.max_x, r.max_y}}) {
        draw.AddCircleFilled(plate_point(corner), kCornerHandleRadius, kPlateWhite);
        draw.AddCircle(plate_point(corner), kCornerHandleRadius, kPrepareBlue, 0, 1.5f);
    }
}

// Screen points per page point; the page's height counts across a
// quarter-turned view.
float plate_page_scale(const PageGeometry& geometry) {
    // True for 90 and 270. A 300 × 400 page turned by 90 and shown 800 wide has the scale 800 /
    // 400 = 2.
    const bool turned = geometry.rotation % 180 == 90;
    const float side = turned ? geometry.size.height : geometry.size.width;
    // A side below 1 counts as 1, which keeps a page of zero size from dividing by zero.
    return geometry.rect.width() / std::max(side, 1.0f);
}

}  // namespace

// The result is a view into full_name and is valid only as long as that text is. A name ending in
// a dot gives an empty plate text.
std::string_view name_plate_text(std::string_view full_name) {
    const std::size_t dot = full_name.rfind('.');
    std::string_view text = dot == std::string_view::npos ? full_name : full_name.substr(dot + 1);
    // The limit counts characters, but 160 bytes cannot hold more than 160 of them, so short names
    // need no counting.
    if (text.size() <= kPlateTextLimit) return text;
    // Cut on a character boundary of the UTF-8 text.
    std::size_t cut = 0;
    // Each pass takes one lead byte and the continuation bytes after it (10xxxxxx). 200 two-byte
    // characters are thus cut at 320 bytes, not at 160.
    for (std::size_t count = 0; cut < text.size() && count < kPlateTextLimit; ++count) {
        ++cut;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
    }
    return text.substr(0, cut);
}

float name_plate_font_size(float scale) {
    // std::clamp would pass NaN through, so a scale that is not finite becomes 1. The outer clamp
    // then holds the text between 7 and 13: scale 0.4 gives 7, 1 gives 9, and 2 gives 13 instead
    // of 18.
    const float z = std::isfinite(scale) ? std::clamp(scale, 0.5f, 3.0f) : 1.0f;
    return std::clamp(z * 9.0f, 7.0f, 13.0f);
}

void prepare_form_frames(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (!step.on_screen || !in.area_tools || !in.area_tools->prepare) return;
    if (step.page >= in.pages.size()) return;
    PrepareInputs& prepare = *in.area_tools->prepare;
    const PrepareState& state = prepare.state;
    const PointerFacts& f = pointer_facts(in.area_tools->state, in.view_rect);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const PageGeometry& geometry = step.geometry;
    // A gesture belongs to the page it began on; the other pages go on painting their widgets at
    // rest.
    const bool gesture_here =
        state.gesture.kind != PrepareGesture::Kind::Idle && state.gesture_page == step.page;
    const float dx = f.position.x - state.gesture_start.x,
                dy = f.position.y - state.gesture_start.y;
    const float plate_size = name_plate_font_size(plate_page_scale(geometry));

    for (const PageWidgetEntry& w :
         widgets_on_page(prepare.state.widgets, prepare.fields, step.page)) {
        const forms::FormField& field = (*prepare.fields)[w.field];
        ViewRect r = page_rect_to_screen(geometry, in.pages, step.page, w.rect);
        if (!finite_frame_rect(r)) continue;
        const bool primary = state.selected && state.selected->widget == w.widget &&
                             state.selected->field == field.name;
        // A widget can be primary and also be in this list, after a drag on a widget that was
        // already selected beside another. It then gets the thicker outline as well as the primary
        // frame.
        const bool in_others = std::ranges::any_of(
            state.also_selected,
            [&](const SelectedWidget& s) { return s.widget == w.widget && s.field == field.name; });
        // Uses the same function and Shift state as the release, so the preview matches the result
        // except for the minimum side, which is applied only on release. Without a known pointer
        // the distance means nothing and the resting rectangle is painted.
        if (gesture_here && primary && f.known)
            r = resize_rect_by_handle(r, state.gesture, dx, dy, ImGui::GetIO().KeyShift);
        fill_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, kPrepareWidgetFill, 0);
        stroke_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y},
                    in_others || primary ? kPrepareBlue : kUnselectedOutline, 0,
                    in_others ? 2.0f : 1.0f, StrokeKind::Inside);
        paint_plate(draw, r, name_plate_text(field.name), plate_size, primary);
        if (primary) paint_primary_frame(draw, r);
    }
    const bool drawn_band = state.gesture.kind == PrepareGesture::Kind::DrawField ||
                            state.gesture.kind == PrepareGesture::Kind::Marquee;
    if (gesture_here && drawn_band && f.known) {
        // On a 300 × 300 page a drag from (250, 200) to (400, 350) paints a band that ends at
        // (300, 300).
        const ViewRect band = clamped_drag_rect(state.gesture_start, f.position, geometry.rect);
        fill_rect(&draw, {band.min_x, band.min_y}, {band.max_x, band.max_y}, kPrepareWidgetFill, 0);
        stroke_rect(&draw, {band.min_x, band.min_y}, {band.max_x, band.max_y}, kPrepareBlue, 0,
                    1.0f, StrokeKind::Inside);
    }
}

}  // namespace ts::ui

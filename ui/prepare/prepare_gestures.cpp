/*
 * Turns pointer input on one page into selection changes, gestures and queued document edits. A
 * drag start records the gesture's kind, page and start point in PrepareState; later frames wait
 * on that page while the left button is down, and the release works out the result from the start
 * and end points. Fields are not altered here: a move, a resize or a new field is written to the
 * pending edit, while selection changes take effect at once. With no gesture running, what lies
 * under the pointer decides between drawing a field and working on the existing widgets.
 */
#include "ui/prepare/prepare_gestures.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/pointer_facts.hpp"
#include "ui/prepare/field_selection.hpp"
#include "ui/prepare/form_tools.hpp"
#include "ui/prepare/widget_geometry.hpp"
#include "ui/prepare/widget_index.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

using GestureKind = PrepareGesture::Kind;

constexpr float kMinDrawnFieldSide = 4.0f;  // screen points; smaller counts as a click
// Straight-line distance on screen between press and release, for moves and resizes alike.
constexpr float kMinFieldMove = 1.0f;

// Bundles what the helpers share during one call of the page step. It holds references and a span,
// so it must not outlive that call. The field number in each placed entry indexes *fields.
struct PrepareStep {
    PageStepContext& step;
    PrepareState& state;
    const SharedFields& fields;
    std::span<const PageWidgetEntry> placed;
    std::optional<engine::DocumentEdit>& pending_edit;
};

void prepare_pointer_shape(PointerShape s) { set_pointer_shape(ImGui::GetCurrentContext(), s); }

ViewRect placed_screen_rect(const PrepareStep& p, const PageWidgetEntry& w) {
    return page_rect_to_screen(p.step.geometry, p.step.inputs.pages, p.step.page, w.rect);
}

// Selections name a widget by its field's name and its index within that field, not by a position
// in the field list, which shifts when fields are added or removed.
SelectedWidget selected_of(const PrepareStep& p, const PageWidgetEntry& w) {
    return {(*p.fields)[w.field].name, w.widget};
}

// The first widget of the page, in field and widget order, under the point.
const PageWidgetEntry* prepare_widget_at(const PrepareStep& p, ViewPoint point) {
    for (const PageWidgetEntry& w : p.placed)
        if (placed_screen_rect(p, w).contains(point)) return &w;
    return nullptr;
}

// The primary widget when it lies on this page.
const PageWidgetEntry* primary_on_page(const PrepareStep& p) {
    if (!p.state.selected) return nullptr;
    for (const PageWidgetEntry& w : p.placed)
        if (w.widget == p.state.selected->widget &&
            (*p.fields)[w.field].name == p.state.selected->field)
            return &w;
    return nullptr;
}

// Searches all fields, unlike primary_on_page, so a new radio button can join a selected group
// whose widgets lie on another page.
const forms::FormField* prepare_primary_field(const PrepareStep& p) {
    if (!p.state.selected || !p.fields) return nullptr;
    const auto found =
        std::ranges::find(*p.fields, p.state.selected->field, &forms::FormField::name);
    return found == p.fields->end() ? nullptr : &*found;
}

void queue_prepared_field(PrepareStep& p, std::array<double, 4> rect) {
    const FormTool tool = p.state.form_tool;
    // The count before the add, 3 for a form of three fields. The selection stays as it is here,
    // because the new field does not exist until the edit is applied.
    p.state.pending_field_count = p.fields ? p.fields->size() : 0;
    p.pending_edit = engine::edits::AddField{std::nullopt,
                                             new_field_spec(tool, prepare_primary_field(p)),
                                             p.step.page,
                                             {rect[0], rect[1], rect[2], rect[3]}};
}

// A field of the tool's default size with its top-left corner at the point.
void create_default_field_at(PrepareStep& p, ViewPoint at) {
    const PdfPoint top_left =
        screen_to_page_point(p.step.geometry, p.step.inputs.pages, p.step.page, at);
    // Page y grows upwards, so the height is subtracted from the top: a 144 × 54 list box placed
    // at (30, 390) gets the rectangle {30, 336, 174, 390}.
    const FieldSize size = default_field_size(p.state.form_tool);
    queue_prepared_field(
        p, {top_left.x, top_left.y - size.height, top_left.x + size.width, top_left.y});
}

// A released resize keeps both sides at least 4 points, growing away from
// the corner that stayed.
void raise_to_min_side(std::array<double, 4>& r, const PdfPoint& anchor) {
    // The rectangle is stored as x0, y0, x1, y1, so each axis pairs entry axis with entry axis +
    // 2.
    for (std::size_t axis = 0; axis < 2; ++axis) {
        double& lo = r[axis];
        double& hi = r[axis + 2];
        if (hi - lo >= kMinResizedSide) continue;
        const double fixed = axis == 0 ? anchor.x : anchor.y;
        // The edge nearer the anchor is the one that stayed. Distances are compared because the
        // rectangle has been through screen coordinates and need not equal the anchor exactly.
        // With the anchor at 20, a side from 20 to 21 becomes 20 to 24; with it at 164, one from
        // 163 to 164 becomes 160 to 164.
        if (std::abs(lo - fixed) <= std::abs(hi - fixed)) {
            hi = lo + kMinResizedSide;
        } else {
            lo = hi - kMinResizedSide;
        }
    }
}

// Reads the kind and the grabbed corner from p.state.gesture, so the caller must keep the gesture
// there until this returns.
void finish_move_or_resize(PrepareStep& p, ViewPoint end) {
    const PageWidgetEntry* primary = primary_on_page(p);
    const float dx = end.x - p.state.gesture_start.x, dy = end.y - p.state.gesture_start.y;
    // The negated comparison also turns away a NaN distance. A drag brought back to half a point
    // from its start queues nothing.
    if (!primary || !(std::sqrt(dx * dx + dy * dy) >= kMinFieldMove)) return;
    const ViewRect before = placed_screen_rect(p, *primary);
    const ViewRect after =
        resize_rect_by_handle(before, p.state.gesture, dx, dy, ImGui::GetIO().KeyShift);
    std::array<double, 4> rect =
        page_rect_from_screen(p.step.geometry, p.step.inputs.pages, p.step.page, after);
    if (p.state.gesture.kind == GestureKind::Resize) {
        // The corner diagonally opposite the grabbed handle, taken from the rectangle before the
        // drag: a handle at the maximum x and y leaves the minimum corner fixed.
        const ViewPoint anchor{p.state.gesture.at_min_x ? before.max_x : before.min_x,
                               p.state.gesture.at_min_y ? before.max_y : before.min_y};
        raise_to_min_side(
            rect, screen_to_page_point(p.step.geometry, p.step.inputs.pages, p.step.page, anchor));
    }
    // Only the rectangle of this one widget is filled in, so the edit asks for no other change to
    // the field.
    forms::FieldPropertyChanges changes;
    changes.rect = forms::WidgetRect{primary->widget, rect};
    p.pending_edit = engine::edits::SetFieldProperties{p.state.selected->field, std::move(changes)};
}

void finish_field_marquee(PrepareStep& p, ViewPoint end) {
    // The saved selection serves to undo an abandoned band; a finished band no longer needs it.
    p.state.saved_selection.reset();
    const ViewRect band = clamped_drag_rect(p.state.gesture_start, end, p.step.geometry.rect);
    for (const PageWidgetEntry& w : p.placed) {
        const ViewRect r = placed_screen_rect(p, w);
        // Touching is enough: a widget need not lie inside the band, and a shared edge counts.
        const bool meets = r.min_x <= band.max_x && band.min_x <= r.max_x &&
                           r.min_y <= band.max_y && band.min_y <= r.max_y;
        if (!meets) continue;
        SelectedWidget widget = selected_of(p, w);
        // A plain band cleared the selection when it began, so the first widget met becomes
        // primary. With a modifier held the old primary stays: with City selected, a band over
        // Name and Zip adds both beside it. Widgets already selected are not added twice.
        if (!p.state.selected) {
            p.state.selected = std::move(widget);
        } else if (*p.state.selected != widget &&
                   std::ranges::find(p.state.also_selected, widget) ==
                       p.state.also_selected.end()) {
            p.state.also_selected.push_back(std::move(widget));
        }
    }
}

void finish_prepare_gesture(PrepareStep& p, const PointerFacts& f) {
    // Without a known pointer the gesture ends where it began: a move covers no distance and
    // queues nothing, and a drawn field falls back to the default size.
    const ViewPoint end = f.known ? f.position : p.state.gesture_start;
    const PrepareGesture gesture = std::exchange(p.state.gesture, {});
    switch (gesture.kind) {
        case GestureKind::Move:
        case GestureKind::Resize:
            p.state.gesture = gesture;  // read by the preview geometry
            finish_move_or_resize(p, end);
            p.state.gesture = {};
            break;
        case GestureKind::DrawField: {
            if (p.state.form_tool == FormTool::None) break;
            const ViewRect drawn =
                clamped_drag_rect(p.state.gesture_start, end, p.step.geometry.rect);
            // One short side is enough to count as a click: a drag of 3 × 40 points places a field
            // of default size with its top-left corner at the press.
            if (!(drawn.width() >= kMinDrawnFieldSide) || !(drawn.height() >= kMinDrawnFieldSide)) {
                create_default_field_at(p, p.state.gesture_start);
            } else {
                queue_prepared_field(p, page_rect_from_screen(p.step.geometry, p.step.inputs.pages,
                                                              p.step.page, drawn));
            }
            break;
        }
        case GestureKind::Marquee:
            finish_field_marquee(p, end);
            break;
        case GestureKind::Idle:
            break;
    }
}

// Callers pass the point where the button went down whenever it can be used, so the distance
// covered before the drag was recognised counts too.
void start_prepare_gesture(PrepareState& state, std::uint64_t page, PrepareGesture gesture,
                           ViewPoint at) {
    state.gesture = gesture;
    state.gesture_page = page;
    state.gesture_start = at;
    state.gesture_current = at;
}

void prepare_creation_tool(PrepareStep& p, const PointerFacts& f) {
    prepare_pointer_shape(PointerShape::Crosshair);
    p.step.facts.cursor_free = false;
    p.step.facts.pointer_taken = true;
    const ViewRect& page_rect = p.step.geometry.rect;
    if (!f.primary_click && !f.drag_started) return;
    // A press from outside this page cannot be a corner of the field. The caller has then made
    // sure that the pointer itself is over the page, so its position is used.
    const ViewPoint origin = page_rect.contains(f.press_origin) ? f.press_origin : f.position;
    // A drag only records its start here, and the field is queued on release; a click queues it at
    // once.
    if (f.drag_started) {
        start_prepare_gesture(p.state, p.step.page, {GestureKind::DrawField}, origin);
    } else {
        create_default_field_at(p, origin);
    }
}

// With a form tool chosen only empty page space draws a field: a widget, or
// a handle of the primary widget, is selected, moved, resized and opened as
// without a tool, so a field just placed can be moved at once.
bool on_widget_or_handle(const PrepareStep& p, const PointerFacts& f) {
    // By the time a drag is recognised the pointer may have left the widget, so the press decides
    // what was meant.
    const ViewPoint at = f.drag_started ? f.press_origin : f.position;
    if (prepare_widget_at(p, at)) return true;
    const PageWidgetEntry* primary = primary_on_page(p);
    // Handles reach past the widget's edges, so they need a test of their own: a press at (266,
    // 76) still grabs the corner at (264, 78).
    return primary && hit_corner_handle(placed_screen_rect(p, *primary), at);
}

void prepare_select_mode(PrepareStep& p, const PointerFacts& f) {
    PrepareState& state = p.state;
    const bool additive = multi_select_modifier_held();
    const PageWidgetEntry* hovered = prepare_widget_at(p, f.position);
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Right) && hovered) {
        make_primary_widget(state, selected_of(p, *hovered));
        p.step.facts.pointer_taken = true;
    }
    // Looked up after the right click above, which may just have changed the primary widget.
    const PageWidgetEntry* primary = primary_on_page(p);
    const std::optional<CornerHit> handle =
        primary ? hit_corner_handle(placed_screen_rect(p, *primary), f.position) : std::nullopt;
    if (handle) {
        // Equal flags mean the top-left or bottom-right corner, whose resize arrow falls from left
        // to right; the other two corners need the rising one.
        prepare_pointer_shape(handle->at_min_x == handle->at_min_y ? PointerShape::ResizeNwSe
                                                                   : PointerShape::ResizeNeSw);
        p.step.facts.cursor_free = false;
    } else if (hovered) {
        prepare_pointer_shape(PointerShape::Move);
        p.step.facts.cursor_free = false;
    }
    // Claims the pointer from the moment of the press, before it is known whether a click or a
    // drag will follow.
    if (hovered && ImGui::IsMouseDown(ImGuiMouseButton_Left)) p.step.facts.pointer_taken = true;

    if (f.drag_started) {
        p.step.facts.pointer_taken = true;
        // Tested again at the press, since the handle found above is the one under the present
        // position. It comes before the widget test because a handle overlaps its widget's corner,
        // where a move would otherwise win.
        const std::optional<CornerHit> grabbed =
            primary ? hit_corner_handle(placed_screen_rect(p, *primary), f.press_origin)
                    : std::nullopt;
        if (grabbed) {
            start_prepare_gesture(state, p.step.page,
                                  {GestureKind::Resize, grabbed->at_min_x, grabbed->at_min_y},
                                  f.press_origin);
        } else if (const PageWidgetEntry* pressed = prepare_widget_at(p, f.press_origin)) {
            // Only the primary moves; the rest of the selection stays as it was.
            state.selected = selected_of(p, *pressed);
            start_prepare_gesture(state, p.step.page, {GestureKind::Move}, f.press_origin);
        } else {
            // Saved with the primary first, before anything is cleared, so that abandoning the
            // band can bring the selection back. This happens with a modifier held as well.
            std::vector<SelectedWidget> saved;
            if (state.selected) saved.push_back(*state.selected);
            saved.insert(saved.end(), state.also_selected.begin(), state.also_selected.end());
            state.saved_selection = std::move(saved);
            if (!additive) {
                state.selected.reset();
                state.also_selected.clear();
            }
            start_prepare_gesture(state, p.step.page, {GestureKind::Marquee}, f.press_origin);
        }
        return;
    }
    if (f.double_click && hovered && !additive) {
        // Left to the properties dialog; the clicks before it selected the widget.
        state.properties_request = selected_of(p, *hovered);
        p.step.facts.pointer_taken = true;
        return;
    }
    if (!f.primary_click) return;
    p.step.facts.pointer_taken = true;
    // A click on a handle just outside its widget keeps the selection. A click on empty space
    // clears it even with a modifier held.
    if (hovered) {
        toggle_field_selection(state, selected_of(p, *hovered), additive);
    } else if (!handle) {
        state.selected.reset();
        state.also_selected.clear();
    }
}

}  // namespace

bool multi_select_modifier_held() {
    const ImGuiIO& io = ImGui::GetIO();
    return io.KeyShift || io.KeyCtrl || io.KeySuper;
}

void prepare_form_gestures(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (!in.area_tools || !in.area_tools->prepare || in.view_locked) return;
    if (step.page >= in.pages.size()) return;
    AreaToolInputs& tools = *in.area_tools;
    PrepareInputs& prepare = *tools.prepare;
    PrepareState& state = prepare.state;
    const PointerFacts& f = pointer_facts(tools.state, in.view_rect);
    PrepareStep p{step, state, prepare.fields,
                  widgets_on_page(state.widgets, prepare.fields, step.page), tools.pending_edit};

    // After a gesture is abandoned the button is still down. Input is ignored until all buttons
    // are up, including the frame of the release itself, so that release cannot pass for a click
    // that changes the selection.
    if (state.wait_for_release) {
        step.facts.pointer_taken = true;
        if (!ImGui::IsAnyMouseDown()) state.wait_for_release = false;
        return;
    }
    // Comes before the tests of where the pointer is, so a drag goes on and finishes after leaving
    // its page.
    if (state.gesture.kind != GestureKind::Idle && state.gesture_page == step.page) {
        step.facts.pointer_taken = true;
        if (f.known) state.gesture_current = f.position;
        if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) return;
        finish_prepare_gesture(p, f);
        return;
    }
    const bool over_page = f.known && f.over_area && step.geometry.rect.contains(f.position);
    // A quick drag may already be off the page when it is recognised; a press on the page is
    // enough to start it.
    const bool pressed_on_page = f.drag_started && step.geometry.rect.contains(f.press_origin);
    if (!tools.modify_allowed || (!over_page && !pressed_on_page)) return;
    if (state.form_tool != FormTool::None && !on_widget_or_handle(p, f)) {
        prepare_creation_tool(p, f);
    } else {
        prepare_select_mode(p, f);
    }
}

}  // namespace ts::ui

/*
 * Checks dock style values and runs the draggable separator between panels. A handle's numbers are
 * checked first, then its widened area takes the pointer, the drag and arrow keys are summed into
 * one change along the axis, and the separator is painted while in use. The handle moves nothing
 * itself: the caller applies the returned change.
 */
#include "ui/docking/dock_style.hpp"

#include <fmt/core.h>

#include <cmath>
#include <utility>

#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

constexpr float kStyleLimit = 4096.0f;

// Zero is allowed, and NaN and infinity are refused before the comparisons.
bool style_extent(float v) { return std::isfinite(v) && v >= 0 && v <= kStyleLimit; }

// A box without width or height fails as well, so a collapsed separator cannot be grabbed.
bool finite_box(const dock::Rect& r) {
    return std::isfinite(r.min_x) && std::isfinite(r.min_y) && std::isfinite(r.max_x) &&
           std::isfinite(r.max_y) && r.width() > 0 && r.height() > 0;
}

}  // namespace

// The header needs its own test above zero because style_extent accepts 0, which is fine for a
// border or a gap.
bool valid_dock_style(const DockStyle& style) {
    const float font = style.title_font.size;
    return std::isfinite(font) && font > 0 && font <= kStyleLimit && style.header_height > 0 &&
           style_extent(style.header_height) && style_extent(style.border_width) &&
           style_extent(style.gap) && style_extent(style.min_panel);
}

ImVec2 drag_motion(const Response& response) {
    if (!response.dragged) return {0, 0};
    // On the starting frame this takes the whole way since the press. If the drag begins 7 pixels
    // from the press, it returns those 7, and later frames add only their own motion.
    if (response.drag_started) return ImGui::GetMouseDragDelta(ImGuiMouseButton_Left, 0.0f);
    return ImGui::GetIO().MouseDelta;
}

HandleResult resize_handle(const ResizeHandle& handle) {
    HandleResult result;
    result.response.id = handle.id;
    const bool horizontal = handle.axis == dock::SplitAxis::Horizontal;
    const bool margin_ok = std::isfinite(handle.grab_margin) && handle.grab_margin >= 0 &&
                           handle.grab_margin <= kStyleLimit;
    const bool step_ok = std::isfinite(handle.step) && handle.step > 0;
    bool range_ok = true;
    if (handle.range) {
        const ResizeRange& r = *handle.range;
        range_ok = std::isfinite(r.value) && std::isfinite(r.min) && std::isfinite(r.max) &&
                   r.max >= r.min;
    }
    // Returns before the handle is registered or drawn, with only the id set and a change of 0.
    if (!finite_box(handle.separator) || !margin_ok || !step_ok || !range_ok) return result;

    // Grows only along the drag axis: a separator 4 wide with a margin of 3 can be grabbed over
    // 10.
    dock::Rect grab = handle.separator;
    if (horizontal) {
        grab.min_x -= handle.grab_margin;
        grab.max_x += handle.grab_margin;
    } else {
        grab.min_y -= handle.grab_margin;
        grab.max_y += handle.grab_margin;
    }
    const ImRect rect({grab.min_x, grab.min_y}, {grab.max_x, grab.max_y});
    result.response = interact_rect(handle.id, rect);
    const Response& r = result.response;
    // An adjustable value where the handle has a range, its extent the value.
    WidgetFacts facts;
    if (handle.range) facts.value = fmt::format("{:g}", handle.range->value);
    record_widget(r, WidgetRole::Slider, handle.label, std::move(facts));
    const ImVec2 motion = drag_motion(r);
    float change = horizontal ? motion.x : motion.y;
    // The arrows are the handle's once the keyboard moved to it; after a
    // drag with the pointer they stay the page's.
    if (r.keyboard_focused) {
        const ImGuiKey back = horizontal ? ImGuiKey_LeftArrow : ImGuiKey_UpArrow;
        const ImGuiKey forward = horizontal ? ImGuiKey_RightArrow : ImGuiKey_DownArrow;
        // Keys add to the pointer motion, and both arrows in one frame cancel out. The sum is not
        // clamped to the handle's range, which serves only for the check and the reported value.
        if (named_key_pressed(back, true)) change -= handle.step;
        if (named_key_pressed(forward, true)) change += handle.step;
    }
    if (!std::isfinite(change)) change = 0;
    result.change = change;

    if (r.hovered || r.pointer_down_on) {
        set_pointer_shape(ImGui::GetCurrentContext(), horizontal ? PointerShape::ResizeHorizontal
                                                                 : PointerShape::ResizeVertical);
        // Fills the separator itself, not the wider grab area, so the margin stays invisible.
        ImGui::GetWindowDrawList()->AddRectFilled({handle.separator.min_x, handle.separator.min_y},
                                                  {handle.separator.max_x, handle.separator.max_y},
                                                  handle.color);
    }
    return result;
}

}  // namespace ts::ui

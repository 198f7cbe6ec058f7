/*
 * Turns ImGui's mouse state for the item submitted last into a PagePointer for the frame. Drag
 * starts and stops come from comparing this frame with was_dragged, the one flag carried over from
 * the frame before.
 */
#include "ui/canvas/page_overlays.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

#include "ui/canvas/page_painting.hpp"

namespace ts::ui {

namespace {

// ImGui marks an unknown mouse position with a huge negative but finite number, so the finite test
// alone would let it through.
std::optional<ViewPoint> finite_point(ImVec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !ImGui::IsMousePosValid(&p))
        return std::nullopt;
    return ViewPoint{p.x, p.y};
}

}  // namespace

void begin_page_overlays(PagePaintInputs& in) {
    const ImGuiIO& io = ImGui::GetIO();
    PageOverlayState& state = in.area.overlays;
    constexpr ImGuiMouseButton primary = ImGuiMouseButton_Left;

    PagePointer p;
    p.latest = finite_point(io.MousePos);
    if (io.MouseDown[primary]) p.press_origin = finite_point(io.MouseClickedPos[primary]);
    if (io.MouseClicked[primary]) p.pressed_at = finite_point(io.MouseClickedPos[primary]);
    p.hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const bool active = ImGui::IsItemActive();
    p.held = active && io.MouseDown[primary];
    p.secondary_clicked = ImGui::IsItemClicked(ImGuiMouseButton_Right);
    p.dragged = active && io.MouseDown[primary] && ImGui::IsMouseDragging(primary);
    // was_dragged still holds last frame's value here; it must not be overwritten before the
    // release tests below have read it.
    p.drag_started = p.dragged && !state.was_dragged;
    p.drag_stopped = state.was_dragged && !p.dragged;
    if (io.MouseReleased[primary] && ImGui::IsItemDeactivated() && !state.was_dragged) {
        const ImVec2 from = io.MouseClickedPos[primary];
        const float dx = io.MousePos.x - from.x, dy = io.MousePos.y - from.y;
        const float reach = io.MouseDragThreshold;
        // Squared lengths avoid a root: with a threshold of 6, a move of (4, 5) gives 41 against
        // 36 and counts as a quick drag.
        if (dx * dx + dy * dy >= reach * reach) p.quick_drag_from = finite_point(from);
    }
    // A release over the area ends a click unless the press became a drag.
    if (io.MouseReleased[primary] && ImGui::IsItemDeactivated() && p.hovered &&
        !state.was_dragged) {
        p.clicked = true;
        // The plain click count is only set in the frame of the press; this one stays valid at the
        // release.
        p.click_count = io.MouseClickedLastCount[primary];
    }
    p.alt = io.KeyAlt;
    p.shift = io.KeyShift;
    p.now = ImGui::GetTime();
    p.double_click_time = io.MouseDoubleClickTime;
    p.click_distance = io.MouseDoubleClickMaxDist;
    state.pointer = p;
    state.was_dragged = p.dragged;

    state.hover_tip = {};
    if (!p.dragged) in.area.selection_dragging = false;
}

}  // namespace ts::ui

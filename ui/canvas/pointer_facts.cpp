/*
 * Turns ImGui's mouse state into one set of facts per frame, kept in PageToolState. Drag start and
 * stop come from comparing this frame with the last.
 */
#include "ui/canvas/pointer_facts.hpp"

#include <imgui.h>

namespace ts::ui {

const PointerFacts& pointer_facts(PageToolState& state, const ViewRect& area) {
    const int frame = ImGui::GetFrameCount();
    // A second reading in the same frame would find was_dragging already updated and lose
    // drag_started and drag_stopped.
    if (state.facts_frame == frame) return state.facts;
    state.facts_frame = frame;
    const ImGuiIO& io = ImGui::GetIO();
    PointerFacts& f = state.facts;
    f = {};
    f.known = ImGui::IsMousePosValid();
    f.position = {io.MousePos.x, io.MousePos.y};
    f.over_area = f.known && area.contains(f.position) &&
                  ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    f.press_origin = {io.MouseClickedPos[ImGuiMouseButton_Left].x,
                      io.MouseClickedPos[ImGuiMouseButton_Left].y};
    // Decided at the press and kept, so a drag may leave the area, while one begun elsewhere never
    // counts.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) state.press_over_area = f.over_area;
    const bool pressed_here = state.press_over_area;
    const bool dragging = pressed_here && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    const float threshold = io.MouseDragThreshold;
    // ImGui keeps the largest distance squared; a pointer that strayed past the threshold and came
    // back makes no click.
    f.primary_click = pressed_here && ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
                      !state.was_dragging &&
                      io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Left] < threshold * threshold;
    f.double_click = f.over_area && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    f.drag_started = dragging && !state.was_dragging;
    f.dragging = dragging;
    f.drag_stopped = state.was_dragging && !dragging;
    state.was_dragging = dragging;
    return f;
}

}  // namespace ts::ui

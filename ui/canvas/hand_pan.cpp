/*
 * Turns the mouse movement of a frame into a scroll delta, with the button that began the drag
 * kept in `pan` between frames.
 */
#include "ui/canvas/hand_pan.hpp"

#include <imgui.h>

#include <cmath>

namespace ts::ui {

ViewPoint hand_pan_delta(HandPan& pan, bool hovered, bool hand_tool) {
    // A drag needs `hovered` only at its press, so it goes on outside the page area until this
    // button is released.
    if (pan.button && !ImGui::IsMouseDown(*pan.button)) pan.button.reset();
    if (!pan.button && hovered) {
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Middle))
            pan.button = ImGuiMouseButton_Middle;
        else if (hand_tool && ImGui::IsMouseClicked(ImGuiMouseButton_Left))
            pan.button = ImGuiMouseButton_Left;
    }
    const ImVec2 delta = ImGui::GetIO().MouseDelta;
    if (!pan.button || !ImGui::IsMousePosValid() || !std::isfinite(delta.x) ||
        !std::isfinite(delta.y))
        return {};
    // Negated, because the content follows the pointer: dragging down scrolls towards the start.
    return {-delta.x, -delta.y};
}

}  // namespace ts::ui

#pragma once
// Dragging the view by hand: the primary button with the Hand tool, the
// middle button with any tool, pressed over the page area. The page
// follows the pointer, as paper pushed across a desk.
#include <optional>

#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// The button that pans, from its press until its release; none when the
// view is not being dragged by hand.
struct HandPan {
    std::optional<int> button;  // ImGuiMouseButton
};

// This frame's scroll delta (content points, positive towards the end);
// `hovered` is whether the page area lies under the pointer with nothing
// in between, `hand_tool` whether the Hand tool is current.
ViewPoint hand_pan_delta(HandPan& pan, bool hovered, bool hand_tool);

}  // namespace ts::ui

#pragma once
// Test support: a drag of the primary button straight across, one frame a
// step, fed to ImGui's own input (for frames without a window shell).
#include <imgui.h>

#include <utility>

namespace ts::ui::testing {

// Rests at `from`, presses, moves by (dx, dy), releases; `frame` draws one
// frame each time.
template <typename Frame>
void drag_by(ImVec2 from, float dx, float dy, Frame&& frame) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = from;
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MousePos = ImVec2(from.x + dx, from.y + dy);
    frame();
    io.MouseDown[0] = false;
    frame();
}

}  // namespace ts::ui::testing

/*
 * Draws an open arc that turns with ImGui's clock, asking for further frames so that it does not
 * stand still.
 */
#include "ui/widgets/spinner.hpp"

#include <imgui.h>

#include <cmath>

#include "ui/toolkit/animation.hpp"

namespace ts::ui {

void spinner() {
    const float size = ImGui::GetTextLineHeight();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy({size, size});
    const ImVec2 centre{at.x + size / 2, at.y + size / 2};
    // A full turn takes 2π / 6 ≈ 1.05 seconds; fmod keeps the angle small before it narrows to
    // float.
    const auto start = static_cast<float>(std::fmod(ImGui::GetTime() * 6.0, 2 * M_PI));
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PathArcTo(centre, size * 0.4f, start, start + 4.5f, 16);
    list->PathStroke(ImGui::GetColorU32(ImGuiCol_Text), 0, 2.0f);
    keep_animating(ImGui::GetCurrentContext());
}

}  // namespace ts::ui

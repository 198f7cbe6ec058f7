#pragma once
// Space of a given height between two items of a panel, counting the
// layout's own item spacing in.
#include <imgui.h>

#include <algorithm>

namespace ts::ui {

inline void vertical_gap(float points) {
    ImGui::Dummy(ImVec2(0.0f, std::max(0.0f, points - ImGui::GetStyle().ItemSpacing.y)));
}

}  // namespace ts::ui

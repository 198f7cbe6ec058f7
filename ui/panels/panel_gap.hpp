#pragma once
// Space of a given height between two items of a panel, counting the
// layout's own item spacing in (the dialogs' vertical_gap does not).
#include <imgui.h>

#include <algorithm>

namespace ts::ui {

inline void panel_gap(float points) {
    ImGui::Dummy(ImVec2(0.0f, std::max(0.0f, points - ImGui::GetStyle().ItemSpacing.y)));
}

}  // namespace ts::ui

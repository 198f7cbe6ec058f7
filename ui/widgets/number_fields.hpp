#pragma once
// Drag-to-change number fields that can also be typed into, and sliders.
#include <imgui.h>

#include <cstdint>
#include <string_view>

namespace ts::ui {

// Whole numbers within [min, max] (kept there also when typed), changed by
// 0.25 per point dragged; true when the value changed.
bool unsigned_drag_field(std::string_view id, std::uint64_t& value, std::uint64_t min,
                         std::uint64_t max, float width);

// Draws a slider (or any framed widget) outlined as the text fields are, for
// a background of the field colour, where its track would not show; returns
// what `draw` returns.
template <typename Draw>
bool outlined(Draw draw) {
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool changed = draw();
    ImGui::PopStyleVar();
    return changed;
}

}  // namespace ts::ui

/*
 * Wraps ImGui's drag widget for unsigned 64-bit numbers.
 */
#include "ui/widgets/number_fields.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>

namespace ts::ui {

bool unsigned_drag_field(std::string_view id, std::uint64_t& value, std::uint64_t min,
                         std::uint64_t max, float width) {
    // std::clamp below requires min not to exceed max.
    if (min > max) std::swap(min, max);
    const std::uint64_t before = value;
    ImGui::SetNextItemWidth(width);
    const std::string label = "##" + std::string(id);
    ImGui::DragScalar(label.c_str(), ImGuiDataType_U64, &value, 0.25f, &min, &max, "%llu",
                      ImGuiSliderFlags_AlwaysClamp);
    // Applies without any input too: 9 passed in with limits 1 to 4 becomes 4 and counts as
    // changed.
    value = std::clamp(value, min, max);
    return value != before;
}

}  // namespace ts::ui

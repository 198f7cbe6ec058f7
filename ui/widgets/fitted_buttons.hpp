#pragma once
// ImGui's plain button, small button, selectable and drop-down for a label whose room
// is limited (a size the caller set, a column, a row with a neighbour on its
// right): a label that does not fit is cut with "…" and shows whole as the
// tooltip, and the widget tree names the control by the whole label. A label
// that fits is passed on as it is, id and all.
#include <imgui.h>

#include <string_view>

namespace ts::ui {

// `room` is the widest the button may be (by default, what is left of its
// line); a button with a width of its own (or, negative, short of the
// right edge by that much) is cut to that width.
bool fitted_button(std::string_view label, ImVec2 size = ImVec2(0.0f, 0.0f),
                   float room = ImGui::GetContentRegionAvail().x);
bool fitted_small_button(std::string_view label, float room = ImGui::GetContentRegionAvail().x);
// A selectable as wide as `size` (or, at 0, as the room left on its line).
bool fitted_selectable(std::string_view label, bool selected, ImGuiSelectableFlags flags = 0,
                       ImVec2 size = ImVec2(0.0f, 0.0f));

// A drop-down (ImGui::BeginCombo) whose shown choice is cut to its frame
// (ImGui would clip it there without "…"); true while its list is open.
bool fitted_combo(const char* id, std::string_view preview, ImGuiComboFlags flags = 0);

}  // namespace ts::ui

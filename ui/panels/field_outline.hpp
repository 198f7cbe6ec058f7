#pragma once
// The outline the side panel draws around its text fields: the border
// colour at rest, the secondary text colour under the pointer, the accent
// while the field has the keyboard.
#include <imgui.h>

#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

// Call right after the field.
inline void field_outline(const ThemePalette& palette) {
    const bool active = ImGui::IsItemActive();
    const bool hovered = ImGui::IsItemHovered();
    const Color32 colour = active    ? palette.accent
                           : hovered ? palette.text_secondary
                                     : palette.border;
    ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                        to_imgui(colour), 4.0f, 0, active ? 1.5f : 1.0f);
}

}  // namespace ts::ui

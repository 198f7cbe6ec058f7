#pragma once
// Hover and press animation and the animated background of custom buttons.
#include <imgui.h>

#include <cstdint>

#include "ui/theme/palette.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

struct ButtonAnim {
    float hover = 0.0f;
    float down = 0.0f;
};

ButtonAnim chrome_button_anim(ImGuiContext* context, const Response& response);

// The background colour for the animation values (alpha 0 = paint nothing).
Color32 button_background(const ThemePalette& palette, float hover, float down, bool selected);

void blend_theme_colors(ImDrawList* list, const ThemePalette& palette, float hover, float down,
                        const ImRect& rect, std::uint8_t radius, bool selected);

}  // namespace ts::ui

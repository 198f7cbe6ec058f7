#pragma once
// What the interface style holds beyond ImGuiStyle: animation time, scroll
// animation, text styles, shadows and the few visuals ImGui 1.86 lacks. One
// record per context, serving light and dark alike.
#include <imgui.h>

#include "ui/toolkit/font_id.hpp"

namespace ts::ui {

struct ScrollAnimation {
    float points_per_second = 1000.0f;
    float duration_min = 0.1f;
    float duration_max = 0.3f;
};

struct Shadow {
    ImVec2 offset{0.0f, 0.0f};
    float blur = 0.0f;
    float spread = 0.0f;
    ImU32 color = 0;
};

struct TextStyles {
    FontId small{11.0f, FontFamily::Proportional};
    FontId body{13.0f, FontFamily::Proportional};
    FontId button{13.0f, FontFamily::Proportional};
    FontId heading{17.0f, FontFamily::SemiBold};
    FontId monospace{13.0f, FontFamily::Monospace};
};

struct ToolkitStyle {
    // Seconds of one widget animation; 0 makes every animation instant.
    float animation_time = 1.0f / 12.0f;
    ScrollAnimation scroll;
    TextStyles text;
    float tooltip_delay = 0.5f;
    Shadow window_shadow;
    Shadow popup_shadow;
    ImU32 panel_fill = 0;
    ImU32 hyperlink = 0;
    // Floating scroll bars: width when hovered, and thin at rest.
    float scroll_bar_width = 8.0f;
    float scroll_bar_thin_width = 3.0f;
    bool pointing_hand_over_interactive = false;
    // Glyph coverage becomes alpha by this gamma (1 = unchanged).
    float font_alpha_gamma = 1.0f;
};

// The record of `context`, with the defaults above until changed.
ToolkitStyle& toolkit_style(ImGuiContext* context);

}  // namespace ts::ui

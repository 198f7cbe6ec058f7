/*
 * Eases a button's pointer state into hover and down values and mixes them into the one colour
 * filled behind it.
 */
#include "ui/theme/chrome_button.hpp"

#include "ui/toolkit/animation.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

ButtonAnim chrome_button_anim(ImGuiContext* context, const Response& response) {
    const bool animate = toolkit_style(context).animation_time > 0.0f;
    // A press counts as hover too, so a button held while the pointer slides off keeps its tint.
    const bool hover_target = response.hovered || response.pointer_down_on;
    return {
        animate_bool(context, memory_id("chrome-hover", response.id), hover_target,
                     animate ? 0.12f : 0.0f),
        animate_bool(context, memory_id("chrome-down", response.id), response.pointer_down_on,
                     animate ? 0.06f : 0.0f),
    };
}

Color32 button_background(const ThemePalette& p, float hover, float down, bool selected) {
    Color32 base;
    if (selected) {
        // Full hover moves a selected fill 16% of the way from accent_bg to accent; half hover,
        // about 8%.
        const Color32 hovered = mix(p.accent_bg, p.accent, 0.16f);
        base = mix(p.accent_bg, hovered, hover);
    } else {
        base = scale(p.hover_bg, hover);
    }
    // The press goes on last: at down 1 it covers the hover tint completely.
    return mix(base, selected ? p.accent_pressed_bg : p.active_bg, down);
}

void blend_theme_colors(ImDrawList* list, const ThemePalette& palette, float hover, float down,
                        const ImRect& rect, std::uint8_t radius, bool selected) {
    const Color32 fill = button_background(palette, hover, down, selected);
    if (fill.a == 0) return;
    list->AddRectFilled(rect.Min, rect.Max, to_imgui(fill), radius);
}

}  // namespace ts::ui

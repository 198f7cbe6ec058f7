#pragma once
// The two theme palettes, how the appearance setting picks one, and the
// palette of the current context.
#include <imgui.h>

#include <cstdint>

#include "ui/theme/system_theme.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct ThemePalette {
    Color32 chrome_bg;
    Color32 panel_bg;
    Color32 surface_bg;
    Color32 subtle_bg;
    Color32 window_bg;
    Color32 border;
    Color32 separator;
    Color32 text_primary;
    Color32 text_secondary;
    Color32 text_muted;
    Color32 icon;
    Color32 hover_bg;
    Color32 active_bg;
    Color32 accent_pressed_bg;
    Color32 accent;
    Color32 accent_text;
    Color32 accent_bg;
    Color32 field_bg;
    Color32 accent_strong;
    Color32 shadow;
    std::uint8_t radius = 6;
    bool dark = false;
    bool operator==(const ThemePalette&) const = default;
};

const ThemePalette& light_palette();
const ThemePalette& dark_palette();

// Stored as "System", "Light", "Dark".
enum class ThemeSetting : std::uint8_t { System = 0, Light = 1, Dark = 2 };

bool resolve_dark(ThemeSetting setting, SystemTheme system);

// The palette the last apply_theme stored in the context; the light palette
// before that. One lookup and a copy, no allocation.
ThemePalette theme_palette(ImGuiContext* context);

}  // namespace ts::ui

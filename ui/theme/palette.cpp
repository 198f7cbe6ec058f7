/*
 * Holds the light and dark colour tables, turns the appearance setting and the system's theme into
 * a choice between them, and reads the palette in force for a context. The tables are constants
 * built on first use; the palette in force lives in the context's memory, so contexts can differ.
 */
#include "ui/theme/palette.hpp"

#include "ui/theme/theme_memory.hpp"
#include "ui/toolkit/memory.hpp"

namespace ts::ui {

const ThemePalette& light_palette() {
    // C++ wants designated initialisers in the order ThemePalette declares its fields, so a new
    // colour goes in the same place in both tables.
    static const ThemePalette palette{
        .chrome_bg = {233, 233, 235, 255},
        .panel_bg = {255, 255, 255, 255},
        .surface_bg = {255, 255, 255, 255},
        .subtle_bg = {241, 241, 243, 255},
        .window_bg = {255, 255, 255, 255},
        .border = {218, 218, 222, 255},
        .separator = {232, 232, 235, 255},
        .text_primary = {34, 34, 38, 255},
        .text_secondary = {94, 94, 102, 255},
        .text_muted = {107, 107, 115, 255},
        .icon = {68, 68, 75, 255},
        .hover_bg = {240, 240, 243, 255},
        .active_bg = {228, 228, 233, 255},
        .accent_pressed_bg = {253, 232, 232, 255},
        .accent = {198, 40, 40, 255},
        .accent_text = {183, 28, 28, 255},
        .accent_bg = {253, 235, 235, 255},
        .field_bg = {255, 255, 255, 255},
        .accent_strong = {198, 40, 40, 255},
        .shadow = {0, 0, 0, 34},
        .radius = 6,
        .dark = false,
    };
    return palette;
}

const ThemePalette& dark_palette() {
    // The accents are lighter than in the light table, to stand out on dark backgrounds, and the
    // shadow's alpha is 120 instead of 34.
    static const ThemePalette palette{
        .chrome_bg = {27, 27, 30, 255},
        .panel_bg = {38, 38, 42, 255},
        .surface_bg = {38, 38, 42, 255},
        .subtle_bg = {25, 25, 28, 255},
        .window_bg = {46, 46, 51, 255},
        .border = {60, 60, 67, 255},
        .separator = {51, 51, 57, 255},
        .text_primary = {236, 236, 239, 255},
        .text_secondary = {174, 174, 182, 255},
        .text_muted = {151, 151, 158, 255},
        .icon = {212, 212, 218, 255},
        .hover_bg = {52, 52, 58, 255},
        .active_bg = {62, 62, 69, 255},
        .accent_pressed_bg = {89, 41, 45, 255},
        .accent = {239, 112, 112, 255},
        .accent_text = {255, 170, 170, 255},
        .accent_bg = {73, 40, 44, 255},
        .field_bg = {30, 30, 34, 255},
        .accent_strong = {232, 101, 101, 255},
        .shadow = {0, 0, 0, 120},
        .radius = 6,
        .dark = true,
    };
    return palette;
}

// Only the System setting depends on the system's theme, and an unknown theme then gives light.
// Light and Dark hold whatever the system reports.
bool resolve_dark(ThemeSetting setting, SystemTheme system) {
    if (system == SystemTheme::Unknown) return setting == ThemeSetting::Dark;
    switch (setting) {
        case ThemeSetting::System:
            return system == SystemTheme::Dark;
        case ThemeSetting::Light:
            return false;
        case ThemeSetting::Dark:
            return true;
    }
    // Reached only by a value outside the enumerators, such as 3 cast to ThemeSetting, which
    // counts as light.
    return false;
}

ThemePalette theme_palette(ImGuiContext* context) {
    if (const ThemePalette* stored = memory_get<ThemePalette>(context, theme_memory_id())) {
        // Returned as a copy, so a caller's palette stays the same if the stored one is replaced
        // while it draws.
        return *stored;
    }
    return light_palette();
}

}  // namespace ts::ui

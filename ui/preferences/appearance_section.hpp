#pragma once
// The Appearance section of the Preferences dialog: the appearance-mode
// combo and the light and dark theme cards. Every choice runs a theme
// command; the section never writes the setting itself.
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;

struct ThemeVariant {
    std::uint8_t value = 0;  // 0 light, 1 dark
    std::string_view label;  // translated
};

// The title in "semibold" 12.5 and, when active, "Active" in the strong
// accent colour.
void theme_card_header(std::string_view title, bool active, const ThemePalette& palette);

// Header, the 118-point sketch `width` wide in the colours of the first
// variant, and one radio button per variant; true when one was clicked.
bool theme_card_content(std::string_view title, bool active, std::span<const ThemeVariant> variants,
                        const ThemePalette& palette, float width);

void appearance_section(App& app, const ThemePalette& palette);

}  // namespace ts::ui

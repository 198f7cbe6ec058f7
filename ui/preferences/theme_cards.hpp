#pragma once
// The light and dark theme cards of the Appearance section: a heading, a
// sketch of the theme and its variants' radio buttons.
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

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

// One card in a column `column_width` wide; true when chosen.
bool theme_card(const ThemePalette& palette, std::string_view title, bool active,
                std::span<const ThemeVariant> variants, float column_width);

}  // namespace ts::ui

#pragma once
// The Appearance section of the Preferences dialog: the appearance-mode
// combo and the light and dark theme cards. Every choice is a theme
// command, handed back for the caller to run; the section never writes the
// setting itself.
#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

// `theme` is the stored setting (0 system, 1 light, 2 dark) and
// `dark_active` whether the dark palette is in effect; returns the theme
// command chosen this frame.
std::optional<std::string_view> appearance_section(std::uint8_t theme, bool dark_active,
                                                   const ThemePalette& palette);

}  // namespace ts::ui

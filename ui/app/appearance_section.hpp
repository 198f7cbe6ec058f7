#pragma once
// The Appearance section of the Preferences dialog: the appearance-mode
// combo and the light and dark theme cards. Every choice runs a theme
// command; the section never writes the setting itself.
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;

void appearance_section(App& app, const ThemePalette& palette);

}  // namespace ts::ui

#pragma once
// Stand-in for the Preferences dialog until it lands.
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;

// The Preferences dialog's body: says it is not built and offers Close;
// true when the dialog is to close.
bool show_preferences_dialog(App& app, const ThemePalette& palette);

}  // namespace ts::ui

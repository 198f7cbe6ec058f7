#pragma once
// The body of the Preferences dialog. There is no Apply or Cancel: every
// control writes its setting (or runs its command or engine call) at once,
// and the periodic settings save stores whatever the fields hold.
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;

// Drawn by the dialog hub once per frame while the dialog is open; true
// when OK was pressed in this frame.
bool show_preferences_dialog(App& app, const ThemePalette& palette);

}  // namespace ts::ui

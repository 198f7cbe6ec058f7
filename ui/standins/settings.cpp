/*
 * Shows the shared not-built body in place of any settings.
 */
#include "ui/standins/settings.hpp"

#include "ui/standins/not_built.hpp"

namespace ts::ui {

bool show_preferences_dialog(App&, const ThemePalette&) { return not_built_body("Preferences"); }

}  // namespace ts::ui

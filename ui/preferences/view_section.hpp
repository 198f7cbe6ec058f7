#pragma once
// The "Documents and view" section of the Preferences dialog: the defaults
// used when PDFs are opened and a few behaviours of the window.
#include "ui/canvas/view_state.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/chrome_state.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

inline constexpr float kMinDefaultZoomPercent = 8.0f;
inline constexpr float kMaxDefaultZoomPercent = 6400.0f;

// A value of the zoom field: kept within 8..6400 percent, it makes the
// default zoom custom at that percentage (NaN changes nothing).
void set_custom_default_zoom(ViewDefaults& defaults, float percent);

void documents_and_view_section(Workspace& workspace, ViewDefaults& default_view,
                                HeldSettings& settings, UserSettings& user_settings, Chrome& chrome,
                                const ThemePalette& palette);

}  // namespace ts::ui

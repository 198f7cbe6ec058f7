#pragma once
// The dialog hub's part of the Certificate Viewer: the body every frame and
// the action it hands back, carried out in the same frame.
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;
struct DialogOutcome;

void certificate_viewer_dialog(App& app, DialogOutcome& outcome, const ThemePalette& palette);

}  // namespace ts::ui

#pragma once
// The body of the "View" menu: zoom, fit and rotation of the active tab,
// its view history, the page display items, the View rows of the command
// table and the "Display theme" and "Side panels" submenus.
#include <string>

#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct App;

// The hint of "Fit visible": the shortcut of the command-table row
// "view.fit_visible", empty when it has none.
std::string fit_visible_hint();

// Draws the body; call between BeginMenu and EndMenu.
void view_menu(App& app, Color32 caption_colour);

}  // namespace ts::ui

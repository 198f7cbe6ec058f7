#pragma once
// The main menu: "File", "Edit", "Pages", "View" and "Help", each a menu
// button (a submenu inside the mode bar's "Menu" popup) whose list scrolls
// when it is taller than the window.
#include "ui/chrome/view_menu.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct App;

inline constexpr float kMenuBarMinWidth = 230.0f;

// `caption_colour` goes to the View menu's captions (the palette's
// text_muted).
void menu_bar(App& app, Color32 caption_colour);

// What the View menu asks of the program.
ViewMenuCalls view_menu_calls(App& app);

}  // namespace ts::ui

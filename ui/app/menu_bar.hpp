#pragma once
// The main menu: "File", "Edit", "Pages", "View" and "Help", each a menu
// button (a submenu inside the mode bar's "Menu" popup) whose list scrolls
// when it is taller than the window.
#include <optional>
#include <string>

#include "ui/chrome/view_menu.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct AreaScope;
struct CombineState;

inline constexpr float kMenuBarMinWidth = 230.0f;

// `caption_colour` goes to the View menu's captions (the palette's
// text_muted). Returns the command a click chose, which the caller runs.
std::optional<std::string> menu_bar(const AreaScope& scope, const CombineState& combine,
                                    Color32 caption_colour);

// What the View menu asks of the program: a command it chooses goes to
// `chosen`, for the caller to run once the menu is drawn.
ViewMenuCalls view_menu_calls(const AreaScope& scope, const CombineState& combine,
                              std::optional<std::string>& chosen);

}  // namespace ts::ui

#pragma once
// The main menu: "File", "Edit", "Pages", "View" and "Help", each a menu
// button (a submenu inside the mode bar's "Menu" popup) whose list scrolls
// when it is taller than the window; the recent files it opens.
#include <optional>
#include <string>
#include <string_view>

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

// Draws, in table order, every row whose menu is `menu`; closes the menu on a
// click and returns the entry clicked, which the caller runs. "Open Recent"
// is a submenu of recent files, opened at once. Call between BeginMenu and
// EndMenu.
std::optional<std::string> command_menu(const AreaScope& scope, const CombineState& combine,
                                        std::string_view menu);

// A picked recent file: switches to the tab that shows it, else opens it.
void open_recent_file(const AreaScope& scope, const std::string& path);

// What the View menu asks of the program: a command it chooses goes to
// `chosen`, for the caller to run once the menu is drawn.
ViewMenuCalls view_menu_calls(const AreaScope& scope, const CombineState& combine,
                              std::optional<std::string>& chosen);

}  // namespace ts::ui

#pragma once
// The appearance setting from the tab strip and from the View menu: the
// theme button that cycles System, Light, Dark; the "Display theme" items;
// and the right-end group of the tab strip that holds the theme button.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/chrome/window_frame.hpp"

namespace ts::ui {

struct Requests;
class ShellContext;

struct ThemeRow {
    std::string_view icon;
    std::string_view label;       // English source
    std::string_view next;        // command of a click on the theme button
    std::string_view select;      // command of the menu item
};

// The row of an appearance setting (0 System, 1 Light, 2 Dark; others as System).
const ThemeRow& theme_row(std::uint8_t setting);

// The theme button's tooltip: "Display theme: <label>", translated.
std::string theme_button_tooltip(std::uint8_t setting);

struct RightGroup {
    std::span<const WindowButton> window_buttons;
    float icon_size = 28.0f;
    float text_button_height = 30.0f;
};

// Draws the group with its right edge at `right`, farthest right first,
// for the stored theme setting. Its dialogs are asked for in `requests`;
// returns the command a click chose, for the caller to run.
std::optional<std::string_view> tab_strip_right_group(std::uint8_t theme_setting,
                                                     Requests& requests, ShellContext& context,
                                                     const RightGroup& group, float right,
                                                     float centre_y, float spacing);

// The body of the "Display theme" submenu; returns the theme command chosen.
std::optional<std::string_view> appearance_menu(std::uint8_t theme_setting, Requests& requests);
// The single "Appearance settings…" item.
void appearance_settings_item(Requests& requests);

}  // namespace ts::ui

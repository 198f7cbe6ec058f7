#pragma once
// Pieces the menus of the chrome share: an entry with a shortcut hint that
// leaves its menu open, captions, and a minimum width for a popup's body.
#include <string_view>

#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

class ShellContext;

// One entry: the label, a stretching gap and the hint in the weak text
// colour (nothing when empty). The menu stays open; the caller closes it
// when its action asks for that.
Response shortcut_menu_item(std::string_view label, std::string_view hint, bool enabled = true);

// A non-interactive label in a font and colour.
void font_label(FontId font, Color32 colour, std::string_view text);

// Makes the current window's content at least `width` wide without taking
// a row.
void reserve_content_width(float width);

// The scroll height of a menu's list: the window's content height less 24
// points, at least 40 points.
float recent_files_height(float content_height);

// The list wrapper's maximum height: the window's content height (the
// display's without a window) less 24, at least 40.
float menu_list_max_height(const ShellContext* context);

// Opens a submenu whose list scrolls beyond menu_list_max_height; call
// ImGui::EndMenu when it returns true.
bool begin_list_menu(const ShellContext* context, std::string_view title);

}  // namespace ts::ui

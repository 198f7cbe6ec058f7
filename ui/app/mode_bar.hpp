#pragma once
// The row below the tab strip: the Menu button with its popup, the five
// workspace modes, and from the right the assistant, the document buttons
// and the search field that opens the command palette.
#include <imgui.h>

#include <string_view>

namespace ts::ui {

struct App;

inline constexpr float kModeBarSearchWidth = 260.0f;
inline constexpr float kModeBarSearchHeight = 32.0f;

// Draws the bar in the current window's content region and carries out its
// clicks at once.
void show_mode_bar(App& app, ImU32 separator_colour);

// The content of the Menu popup: the menus in a scroll area.
void mode_bar_menu_popup(App& app);

// The right-hand group, laid out leftwards from `right`, centred on `centre_y`.
void mode_bar_actions(App& app, float right, float centre_y);

// Print, Save and Document properties, leftwards from `right`; returns the
// left edge of the group.
float document_quick_actions(App& app, float right, float centre_y);

// The search field's text, translated.
std::string_view mode_bar_search_text();

}  // namespace ts::ui

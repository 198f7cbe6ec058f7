#pragma once
// One button of the rail: chooses its side panel, or closes the side panel
// when its panel is the one shown; a dot tells that the panel has content.
#include <string_view>

#include "ui/chrome/side_panel.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

inline constexpr float kRailButtonSize = 34.0f;
inline constexpr float kRailDotRadius = 3.0f;
inline constexpr float kRailDotInset = 8.0f;  // from the right and top edges

// Selected: `section` is the chosen panel and the side panel is shown
// (`docked`: the docking layout shows it).
bool rail_button_selected(const Workspace& workspace, bool docked, SidePanel section);

// A click on the button of `section`, selected or not.
void rail_button_click(Workspace& workspace, SidePanel section, bool selected);

// Draws the button (its label translated as tooltip) and handles its click.
void rail_button(Workspace& workspace, bool docked, Color32 dot_colour, SidePanel section,
                 std::string_view icon, std::string_view label, bool has_content);

}  // namespace ts::ui

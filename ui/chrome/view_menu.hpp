#pragma once
// The body of the "View" menu: zoom, fit and rotation of the active tab,
// its view history, the page display items, the View rows of the command
// table and the "Display theme" and "Side panels" submenus.
#include <functional>
#include <string>
#include <string_view>

#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct Documents;
struct Workspace;
class ShellContext;

// What the menu asks of the program: running a command, drawing the View
// rows of the command table and the "Display theme" submenu's items.
struct ViewMenuCalls {
    std::function<void(std::string_view id)> run_command;
    std::function<void()> command_rows;
    std::function<void()> theme_items;
};

// The hint of "Fit visible": the shortcut of the command-table row
// "view.fit_visible", empty when it has none.
std::string fit_visible_hint();

// Draws the body; call between BeginMenu and EndMenu.
void view_menu(Documents& documents, Workspace& workspace, const ShellContext* shell,
               Color32 caption_colour, const ViewMenuCalls& calls);

}  // namespace ts::ui

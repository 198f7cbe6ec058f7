#pragma once
// The menus' clicks over the whole program: the commands they run and the
// recent files they open.
#include <string>
#include <string_view>

namespace ts::ui {

struct App;

// Draws, in table order, every row whose menu is `menu`; runs a clicked
// entry and closes the menu. "Open Recent" is a submenu of recent files.
// Call between BeginMenu and EndMenu.
void command_menu(App& app, std::string_view menu);

// A picked recent file: switches to the tab that shows it, else opens it.
void open_recent_file(App& app, const std::string& path);

}  // namespace ts::ui

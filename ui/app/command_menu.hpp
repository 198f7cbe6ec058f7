#pragma once
// The menus' clicks: the commands they choose and the recent files they open.
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct AreaScope;
struct CombineState;
struct Documents;

// Draws, in table order, every row whose menu is `menu`; closes the menu on a
// click and returns the entry clicked, which the caller runs. "Open Recent"
// is a submenu of recent files, opened at once. Call between BeginMenu and
// EndMenu.
std::optional<std::string> command_menu(const AreaScope& scope, const CombineState& combine,
                                        std::string_view menu);

// A picked recent file: switches to the tab that shows it, else opens it.
void open_recent_file(const AreaScope& scope, const std::string& path);

}  // namespace ts::ui

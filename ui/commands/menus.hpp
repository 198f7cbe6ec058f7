#pragma once
// The menu-bar menus, drawn from the command table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings/records.hpp"

namespace ts::ui {

struct CombineState;
struct Documents;
struct UserSettings;

// One entry of a menu as it is drawn.
struct MenuRow {
    std::string_view id;
    std::string label;     // translated
    std::string shortcut;  // written form, empty for none
    bool enabled = true;
    bool submenu = false;  // "Open Recent" with recent files
};

// The entries of `menu`, in table order; "Open Recent" is a disabled entry
// while the recent list is empty.
std::vector<MenuRow> menu_rows(const Documents& documents, const CombineState& combine,
                               const UserSettings& user_settings, std::string_view menu);

// The body of the "Open Recent" submenu: fills `picked` or `clear` and
// closes the menu when one of them is chosen.
void recent_files_menu(const std::vector<RecentFile>& recent_files,
                       std::optional<std::string>& picked, bool& clear);

}  // namespace ts::ui

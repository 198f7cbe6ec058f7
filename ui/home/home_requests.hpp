#pragma once
// The Home page as the program shows it: each part is drawn, then the
// clicks it collected are carried out, those that reach into other areas
// through what the program hands the page.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/home/home_page.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// What the page's clicks ask of the rest of the program.
struct HomeElsewhere {
    std::function<void(std::string_view command)> run_command;
};

// Asks for a folder in the folder dialog "Pin a folder to Home".
void pick_folder_to_pin(HomeState& home, const AreaScope& scope);

// The dialog's continuation: pins the first chosen folder as it is named
// on disk (its bytes kept, so the folder pinned is the folder chosen).
void on_folder_to_pin_chosen(HomeState& home, NoticeState& notice,
                             const std::vector<std::string>& chosen_paths);

// A help link's command, a Recommended tools tile, the Open file tile.
void apply_card_requests(const AreaScope& scope, const HomeElsewhere& elsewhere,
                         HomeRequests& requests);
void apply_folder_requests(HomeState& home, const AreaScope& scope, const HomeElsewhere& elsewhere,
                           HomeRequests& requests);
void apply_recent_requests(const AreaScope& scope, const HomeElsewhere& elsewhere,
                           HomeRequests& requests);

void show_home_page(const ThemePalette& palette, HomeState& home, const AreaScope& scope,
                    const HomeElsewhere& elsewhere);

// "Pin a folder…" of the File menu.
std::span<const AreaCommand<HomeState>> home_commands();

}  // namespace ts::ui

#pragma once
// The Home page as the program shows it: each part is drawn, then the
// clicks it collected are carried out, as they reach into other areas.
#include <string>
#include <vector>

#include "ui/home/home_page.hpp"

namespace ts::ui {

struct App;

// Asks for a folder in the folder dialog "Pin a folder to Home".
void pick_folder_to_pin(App& app);

// The dialog's continuation: pins the first chosen folder as it is named
// on disk (its bytes kept, so the folder pinned is the folder chosen).
void on_folder_to_pin_chosen(App& app, const std::vector<std::string>& chosen_paths);

// A help link's command, a Recommended tools tile, the Open file tile.
void apply_card_requests(App& app, HomeRequests& requests);
void apply_folder_requests(App& app, HomeRequests& requests);
void apply_recent_requests(App& app, HomeRequests& requests);

void show_home_page(const ThemePalette& palette, App& app);

}  // namespace ts::ui

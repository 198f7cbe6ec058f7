#pragma once
// The Home page as the program shows it: each part is drawn, then the
// clicks it collected are carried out, as they reach into other areas.
#include "ui/home/home_page.hpp"

namespace ts::ui {

struct App;

// A help link's command, a Recommended tools tile, the Open file tile.
void apply_card_requests(App& app, HomeRequests& requests);
void apply_folder_requests(App& app, HomeRequests& requests);
void apply_recent_requests(App& app, HomeRequests& requests);

void show_home_page(const ThemePalette& palette, App& app);

}  // namespace ts::ui

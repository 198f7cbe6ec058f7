#pragma once
// The Home page: welcome, start card, Recommended tools, pinned folders with
// their newest PDFs, recent files and the privacy note. Clicks are collected
// while drawing and carried out after the lists.
#include <optional>
#include <string>

namespace ts::ui {

struct App;
struct ThemePalette;

// One frame of clicks, each kind at most once (a later click replaces an
// earlier one).
struct HomeRequests {
    bool pin = false;
    std::optional<std::string> unpin;
    std::optional<std::string> toggle_expanded;
    std::optional<std::string> open_folder_file;
    std::optional<std::string> open_recent;
    std::optional<std::string> remove_recent;
    bool clear_recent = false;
};

void apply_folder_requests(App& app, HomeRequests& requests);
void apply_recent_requests(App& app, HomeRequests& requests);

void show_home_page(const ThemePalette& palette, App& app);

}  // namespace ts::ui

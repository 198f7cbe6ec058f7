#pragma once
// Stand-in for the Home page's folder services until the Home page lands:
// the folder-path check of pinned folders and the reload mark of the cached
// folder listings.
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct App;

// Trims the text and trailing separators; refuses more than 4096
// characters, a NUL and paths that are not absolute.
std::optional<std::string> check_folder_path(std::string_view text);

// Drops the cached listings of the pinned folders and marks them for reload.
void reload_pinned_folder_listings(App& app);

}  // namespace ts::ui

#pragma once
// The Home page: welcome, start card, Recommended tools, pinned folders with
// their newest PDFs, recent files and the privacy note. Clicks are collected
// while drawing and carried out (by the composing layer) after each part.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/home/home_state.hpp"

namespace ts::ui {

class ShellContext;
struct RecentFile;
struct ThemePalette;

// One frame of clicks, each kind at most once (a later click replaces an
// earlier one).
struct HomeRequests {
    std::optional<std::string_view> command;     // a help link's
    std::optional<std::string_view> tool_group;  // a Recommended tools tile's
    bool open_file = false;
    bool pin = false;
    std::optional<std::string> unpin;
    std::optional<std::string> toggle_expanded;
    std::optional<std::string> open_folder_file;
    std::optional<std::string> open_recent;
    std::optional<std::string> remove_recent;
    bool clear_recent = false;
};

// The welcome, the start card and the Recommended tools card.
void draw_home_cards(const ThemePalette& palette, HomeRequests& requests);
// Takes or starts the folder scan, then draws the pinned folders.
void draw_pinned_folders(const ThemePalette& palette, HomeState& home,
                         std::weak_ptr<ShellContext> shell, HomeRequests& requests);
void draw_recent_files(const ThemePalette& palette, const std::vector<RecentFile>& recent,
                       HomeRequests& requests);
void draw_privacy_note(const ThemePalette& palette);

// Shows a pinned folder's whole list, or its first rows again.
void toggle_expanded_folder(HomeState& home, const std::string& folder);

}  // namespace ts::ui

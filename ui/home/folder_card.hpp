#pragma once
// The controls of the Home page's Folders section: its title row, each
// folder's header row and the last row under a folder's file list. Each
// only raises a request the page carries out after drawing.
#include <optional>
#include <string>
#include <string_view>

#include "ui/home/folder_listing.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// What the footer under a folder's rows shows: the toggle link and the
// note; `drawn` false when the page leaves the footer out.
struct FolderFooter {
    bool drawn = false;
    std::optional<std::string> link;
    std::optional<std::string> note;
};
FolderFooter folder_footer(bool expanded, std::size_t listed, std::uint64_t total);

// The rows a folder shows: all when expanded, else at most 8.
std::size_t shown_rows(bool expanded, std::size_t listed);

void home_status_line(Color32 colour, std::string_view text);
void folders_header(bool& pin_requested);
void pin_folder_button(bool& pin_requested);
void pinned_folder_header(const ThemePalette& palette, std::string_view display_name,
                          const std::string& path, std::optional<std::string>& unpin_request);
// The location under a folder's name, against $HOME, cut to `width`.
void folder_location_line(float width, std::string_view path, Color32 colour);
void unpin_button(std::string_view display_name, const std::string& path,
                  std::optional<std::string>& unpin_request);
void folder_list_footer(const FolderFooter& footer, const std::string& path, Color32 colour,
                        std::optional<std::string>& expand_toggle_request);

}  // namespace ts::ui

#pragma once
// The Home page's start card, its Recommended tools card and the Recent
// header row.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/theme/palette.hpp"

namespace ts::ui {

struct RecentFile;

// One recommended tool group as its tile shows it.
struct ToolTile {
    std::string_view id;
    std::string title;  // translated
    std::string_view icon;
    std::string subtitle;  // up to three tool labels joined by " · "
    std::uint32_t accent = 0;
};

// The tiles of "organize", "comment", "form", "edit", "protect" that the
// catalog holds, in that order.
std::vector<ToolTile> recommended_tool_tiles();

// The cards collect their clicks: a help link's command, a tile's tool
// group and the Open file tile.
void start_card(Color32 secondary_text, std::optional<std::string_view>& command_request);
void edition_summary(Color32 secondary_text);
void recommended_tools_card(const ThemePalette& palette,
                            std::optional<std::string_view>& tool_group_request,
                            bool& open_file_request);
void tool_group_tiles(const ThemePalette& palette,
                      std::optional<std::string_view>& tool_group_request, bool& open_file_request);
void recent_header(const std::vector<RecentFile>& recent, bool& clear_requested);
void clear_recent_button(bool& clear_requested);

}  // namespace ts::ui

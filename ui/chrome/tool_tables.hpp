#pragma once
// The tools the tool bar offers: the 19 comment tools with their groups and
// the order of each group's menu, and the 8 Fill & Sign tools.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace ts::ui {

struct ToolRow {
    std::string_view icon;
    std::string_view label;  // English; tooltip and menu label
    std::string_view command;
};

// Index = the comment tool (the tool kind while a comment tool is active).
std::span<const ToolRow> comment_tools();
inline constexpr std::uint8_t kCommentToolCount = 19;

// The comment tools of a group in its menu's order (empty for groups past 2).
std::span<const std::uint8_t> comment_group_menu_order(std::uint8_t group);

// Index = the Fill & Sign tool; the last two rows (signature, initials)
// have no label of their own.
std::span<const ToolRow> fill_sign_tools();
inline constexpr std::uint8_t kNoFillSignTool = 8;

// The Fill & Sign tools in the order of their menu.
inline constexpr std::array<std::uint8_t, 6> kFillSignMenuOrder{0, 2, 1, 3, 4, 5};

}  // namespace ts::ui

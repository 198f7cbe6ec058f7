#pragma once
// The "All tools" list of tool groups, the milestone notice of a planned
// group and the menu of a tool with several commands.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ts::engine {
struct ToolGroup;
}

namespace ts::ui {

struct CombineState;
struct Documents;
struct ThemePalette;

// Groups shown collapsed; all of them when expanded.
inline constexpr std::size_t kCollapsedGroups = 14;

// The list rows, "View more" / "View less" under them, which flips
// `expanded`. The id of the group a click chose, for the caller to open
// (open_tools_pane).
std::optional<std::string_view> show_tool_catalog(bool& expanded, const ThemePalette& palette);

// "Planned · M7".
std::string planned_pill_text(std::string_view milestone);
// The hover text of a group's row; `title_cut` puts the full title first.
std::string catalog_hover_text(const engine::ToolGroup& group, bool title_cut);

// "Coming in milestone M7. Items marked Ready work today." as a wrapped label
// at 12 points.
void milestone_notice(std::string_view milestone, const ThemePalette& palette);

struct VariantEntry {
    std::string_view id;
    std::string label;  // translated
    bool enabled = false;
};
// The entries of a tool's menu: ids without a command row are left out; the
// first id is enabled without an active tab, the rest as the command allows.
std::vector<VariantEntry> variant_entries(std::span<const std::string_view> ids,
                                          const Documents& documents, const CombineState& combine);
// The menu body; a click writes the id into `chosen` and closes the menu.
void command_variant_menu(std::span<const std::string_view> ids, const Documents& documents,
                          const CombineState& combine, std::optional<std::string_view>& chosen);

}  // namespace ts::ui

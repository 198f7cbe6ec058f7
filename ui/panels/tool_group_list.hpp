#pragma once
// One tool group's list: a heading per section and a row per tool, which
// chooses the tool's command; and the Prepare a form pane's preview switch.
#include <optional>
#include <string>
#include <string_view>

#include "ui/canvas/page_tool.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::engine {
struct ToolGroup;
struct Tool;
}  // namespace ts::engine

namespace ts::ui {

struct CombineState;
struct Documents;
struct ThemePalette;

// The Fill & Sign rows that only the signature rail offers.
bool rail_only_tool(std::string_view group_id, const engine::Tool& tool);

struct ToolBadge {
    std::string text;
    Color32 text_colour;
    Color32 fill;
};
ToolBadge tool_badge(const engine::Tool& tool, const ThemePalette& palette);
// The hover text of a tool's row: its translated label, " - ", its command id.
std::string tool_row_tooltip(const engine::Tool& tool);

// Writes the clicked row's command (or a chosen variant) into `chosen`; a
// later write in the frame replaces an earlier one. The Fill & Sign group
// ends with the "Sign yourself" heading, under which the caller draws the
// signature rail's entries.
void show_tool_group_list(const engine::ToolGroup& group, const ThemePalette& palette,
                          std::optional<std::string_view>& chosen, const Documents& documents,
                          const CombineState& combine);

// "Preview" / "Edit fields"; starting the preview also picks the select tool.
void form_preview_toggle(PageTool& page_tool, bool& form_preview);

}  // namespace ts::ui

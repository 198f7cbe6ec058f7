#pragma once
// The tools panel: the list of all tool groups, one group's pane, or the
// organize-pages panel, with the pane header they share.
#include <optional>
#include <string_view>

#include "ui/settings/workspace_modes.hpp"

namespace ts::engine {
struct ToolGroup;
}

namespace ts::ui {

struct App;
struct ThemePalette;

struct HeaderPresses {
    bool back = false;
    bool close = false;
};

// One row: the optional back button, the title (ending in "…" when it does
// not fit) and the close button. Only the row; callers add the space after.
HeaderPresses pane_header_row(const ThemePalette& palette, std::string_view title, bool with_back);

// The row, 2 points, a separator and 4 points.
HeaderPresses tools_pane_header(const ThemePalette& palette, std::string_view title,
                                bool with_back);

// The group a mode opens with: "edit", "export", "fill_sign"; none for All
// and Read.
std::optional<std::string_view> mode_default_group(WorkspaceMode mode);
// The tools pane becomes the mode's group.
void show_mode_default_group(App& app);

void show_tools_panel(App& app, const ThemePalette& palette);
void show_tools_pane(App& app, const ThemePalette& palette, const engine::ToolGroup& group);

}  // namespace ts::ui

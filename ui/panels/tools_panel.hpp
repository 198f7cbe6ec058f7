#pragma once
// The tools panel: the list of all tool groups, one group's pane, or the
// organize-pages panel, with the pane header they share. The panel draws
// and keeps the workspace's pane choice; the command a row chose, and the
// group the list opened, go back to the caller to run.
#include <optional>
#include <string_view>

#include "ui/requests/area_scope.hpp"
#include "ui/settings/workspace_modes.hpp"

namespace ts::engine {
struct ToolGroup;
}

namespace ts::ui {

struct CombineState;
struct FillSignState;
struct Panels;
struct ThemePalette;
struct Workspace;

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
void show_mode_default_group(Workspace& workspace);

// The records of the panel's own lists beside the scope.
struct ToolsPanelRecords {
    Panels& panels;
    FillSignState& fill_sign;
    CombineState& combine;
};

// A group's pane, in two parts around what the caller adds above the
// tool list (the Edit pane's sections): the header with what stands above
// the list, false when that drew the whole pane (the stamp and measure
// panes); then the list, whose chosen command it returns.
bool show_tools_pane_lead(const ToolsPanelRecords& records, const AreaScope& scope,
                          const ThemePalette& palette, const engine::ToolGroup& group);
std::optional<std::string_view> show_tools_pane_list(const ToolsPanelRecords& records,
                                                     const AreaScope& scope,
                                                     const ThemePalette& palette,
                                                     const engine::ToolGroup& group);

// The list of all tool groups under its header; returns the group opened.
std::optional<std::string_view> show_all_tools(Panels& panels, Workspace& workspace,
                                               const ThemePalette& palette);

}  // namespace ts::ui

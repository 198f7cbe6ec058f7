#pragma once
// The workspace around the document view: the mode, the side panel and the
// tools pane, the panels to reveal, and the tool the pages answer to.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dock/layout.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/settings/workspace_modes.hpp"

namespace ts::ui {

// The side panel of Read mode; none is 11.
inline constexpr std::uint8_t kNoSidePanel = 11;

struct Workspace {
    WorkspaceMode mode = WorkspaceMode::All;
    WorkspaceMode default_mode = WorkspaceMode::All;
    std::optional<WorkspaceMode> forced_mode;
    std::optional<std::string> tools_pane;
    bool tools_panel_open = true;
    std::uint8_t side_panel = kNoSidePanel;
    std::optional<std::uint8_t> read_mode_side_panel;
    bool comments_panel_closed = false;
    bool right_panel_closed = false;
    std::vector<dock::PanelId> panel_reveal_queue;
    PageTool page_tool = PageTool::Select;
    std::optional<PageTool> remembered_tool;  // while Space holds the hand tool
    bool form_preview = false;
};

}  // namespace ts::ui

#pragma once
// The tools pane of the workspace: which tool's pane it shows, and bringing
// the tools panel forward for it.
#include <string_view>

namespace ts::ui {

struct Documents;
struct Workspace;

// Opens the tools panel and queues it to be revealed.
void reveal_tools_panel(Workspace& workspace);

// Shows the pane `pane_id` in the tools panel; the active tab leaves its
// page grid, except for Organize, which selects the current page.
void open_tools_pane(Workspace& workspace, Documents& documents, std::string_view pane_id);

}  // namespace ts::ui

/*
 * Stores which pane to show, opens the panel and queues its reveal, then fits the active tab's
 * page grid or page selection to that pane.
 */
#include "ui/canvas/tools_pane.hpp"

#include <string>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/workspace.hpp"

namespace ts::ui {

void reveal_tools_panel(Workspace& workspace) {
    workspace.tools_panel_open = true;
    workspace.panel_reveal_queue.push_back(dock::PanelId::Tools);
}

void open_tools_pane(Workspace& workspace, Documents& documents, std::string_view pane_id) {
    workspace.tools_pane = std::string(pane_id);
    reveal_tools_panel(workspace);
    DocumentTab* tab = active_document_tab(documents);
    // Without an active tab the pane is still set and revealed; only the tab's part is skipped.
    if (!tab) return;
    if (pane_id == "organize") {
        select_current_page(*tab);
    } else {
        tab->page_grid = false;
    }
}

}  // namespace ts::ui

/*
 * Switches the workspace between modes and panes by writing the shared Workspace state: mode,
 * tools pane, page tool, side panel and the queue of panels to reveal. A full switch picks pane
 * and tool for the mode, while the lighter path changes the mode alone; both then share the
 * handling of the side panel around Read. Dropping a text tool also commits the text still being
 * typed.
 */
#include "ui/chrome/workspace_mode.hpp"

#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

namespace {

void reveal_tools_panel(Workspace& workspace) {
    workspace.tools_panel_open = true;
    workspace.panel_reveal_queue.push_back(PanelId::Tools);
}

}  // namespace

std::string_view workspace_mode_name(WorkspaceMode mode) {
    switch (mode) {
        case WorkspaceMode::All:
            return "all";
        case WorkspaceMode::Read:
            return "read";
        case WorkspaceMode::Edit:
            return "edit";
        case WorkspaceMode::Convert:
            return "convert";
        case WorkspaceMode::Sign:
            return "sign";
    }
    // Reached only for a value outside the enumerators.
    return "all";
}

void enter_workspace_mode(const AreaScope& scope, WorkspaceMode mode) {
    scope.workspace.mode = mode;
    reveal_tools_panel(scope.workspace);
    if (DocumentTab* tab = active_document_tab(scope.documents)) tab->page_grid = false;
    // Returns before the commit below, so going from Edit to Edit keeps an open text draft.
    if (mode == WorkspaceMode::Edit) {
        scope.workspace.tools_pane = "edit";
        scope.workspace.page_tool = PageTool::EditText;
        return;
    }
    if (mode == WorkspaceMode::Sign) {
        scope.workspace.tools_pane = "fill_sign";
    } else if (mode == WorkspaceMode::Convert) {
        scope.workspace.tools_pane = "export";
    } else {
        scope.workspace.tools_pane.reset();
    }
    // A text tool falls back to Select and its draft is committed; other tools survive, except in
    // Read.
    if (scope.workspace.page_tool == PageTool::AddText ||
        scope.workspace.page_tool == PageTool::EditText) {
        scope.workspace.page_tool = PageTool::Select;
        commit_pending_text_edit(scope.edit_scope());
    }
    if (mode == WorkspaceMode::Read) scope.workspace.page_tool = PageTool::Select;
}

void open_tools_pane(const AreaScope& scope, std::string_view pane_id) {
    scope.workspace.tools_pane = std::string(pane_id);
    reveal_tools_panel(scope.workspace);
    if (!active_document_tab(scope.documents)) return;
    if (pane_id == "organize") {
        select_current_page(*active_document_tab(scope.documents));
    } else {
        active_document_tab(scope.documents)->page_grid = false;
    }
}

bool prepare_form_active(const Workspace& workspace) {
    // Preview switches the keys off even with the form pane open or the field tool chosen.
    if (workspace.form_preview) return false;
    return (workspace.tools_panel_open && workspace.tools_pane == "form") ||
           workspace.page_tool.kind == PageToolKind::FormField;
}

void set_workspace_mode(const AreaScope& scope, WorkspaceMode mode, bool full_switch) {
    // Must be read before the mode is overwritten below.
    const bool was_read = scope.workspace.mode == WorkspaceMode::Read;
    if (full_switch) {
        enter_workspace_mode(scope, mode);
    } else {
        scope.workspace.mode = mode;
    }
    const bool is_read = mode == WorkspaceMode::Read;
    // Read to Read takes neither branch, so the remembered panel is not overwritten with the
    // hidden one.
    if (is_read && !was_read) {
        scope.workspace.read_mode_side_panel = scope.workspace.side_panel;
        scope.workspace.side_panel = kNoSidePanel;
        // After a full switch the tool is already Select and the draft committed, so the commit
        // here serves the lighter path.
        const PageTool dropped = scope.workspace.page_tool;
        scope.workspace.page_tool = PageTool::None;
        if (dropped == PageTool::AddText || dropped == PageTool::EditText)
            commit_pending_text_edit(scope.edit_scope());
    } else if (!is_read && was_read) {
        const std::optional<std::uint8_t> remembered = scope.workspace.read_mode_side_panel;
        scope.workspace.read_mode_side_panel.reset();
        // A side panel opened during Read wins over the remembered one.
        if (scope.workspace.side_panel == kNoSidePanel && remembered)
            scope.workspace.side_panel = *remembered;
        if (scope.workspace.side_panel != kNoSidePanel)
            scope.workspace.panel_reveal_queue.push_back(PanelId::Inspector);
    }
}

}  // namespace ts::ui

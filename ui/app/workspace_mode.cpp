#include "ui/app/workspace_mode.hpp"

#include "ui/app/app.hpp"
#include "ui/canvas/tools_pane.hpp"
#include "ui/editing/apply_edit.hpp"

namespace ts::ui {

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
    return "all";
}

void enter_workspace_mode(App& app, WorkspaceMode mode) {
    app.workspace.mode = mode;
    reveal_tools_panel(app.workspace);
    if (DocumentTab* tab = active_document_tab(app.documents)) tab->page_grid = false;
    if (mode == WorkspaceMode::Edit) {
        app.workspace.tools_pane = "edit";
        app.workspace.page_tool = PageTool::EditText;
        return;
    }
    if (mode == WorkspaceMode::Sign) {
        app.workspace.tools_pane = "fill_sign";
    } else if (mode == WorkspaceMode::Convert) {
        app.workspace.tools_pane = "export";
    } else {
        app.workspace.tools_pane.reset();
    }
    if (app.workspace.page_tool == PageTool::AddText ||
        app.workspace.page_tool == PageTool::EditText) {
        app.workspace.page_tool = PageTool::Select;
        commit_pending_text_edit(edit_scope(app));
    }
    if (mode == WorkspaceMode::Read) app.workspace.page_tool = PageTool::Select;
}

void open_tools_pane(App& app, std::string_view pane_id) {
    open_tools_pane(app.workspace, app.documents, pane_id);
}

bool prepare_form_active(const App& app) {
    if (app.workspace.form_preview) return false;
    return (app.workspace.tools_panel_open && app.workspace.tools_pane == "form") ||
           app.workspace.page_tool.kind == PageToolKind::FormField;
}

void set_workspace_mode(App& app, WorkspaceMode mode, bool full_switch) {
    const bool was_read = app.workspace.mode == WorkspaceMode::Read;
    if (full_switch) {
        enter_workspace_mode(app, mode);
    } else {
        app.workspace.mode = mode;
    }
    const bool is_read = mode == WorkspaceMode::Read;
    if (is_read && !was_read) {
        app.workspace.read_mode_side_panel = app.workspace.side_panel;
        app.workspace.side_panel = kNoSidePanel;
        const PageTool dropped = app.workspace.page_tool;
        app.workspace.page_tool = PageTool::None;
        if (dropped == PageTool::AddText || dropped == PageTool::EditText)
            commit_pending_text_edit(edit_scope(app));
    } else if (!is_read && was_read) {
        const std::optional<std::uint8_t> remembered = app.workspace.read_mode_side_panel;
        app.workspace.read_mode_side_panel.reset();
        if (app.workspace.side_panel == kNoSidePanel && remembered)
            app.workspace.side_panel = *remembered;
        if (app.workspace.side_panel != kNoSidePanel)
            app.workspace.panel_reveal_queue.push_back(PanelId::Inspector);
    }
}

}  // namespace ts::ui

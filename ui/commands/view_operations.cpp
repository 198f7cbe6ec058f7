/*
 * Changes workspace and view state directly for commands and other controls. Entering Read mode
 * sets the side panel aside and drops the page tool, and leaving it brings the panel back. The
 * page field is driven through ImGui's internal state, so its id here must match the one it is
 * drawn with.
 */
#include "ui/commands/view_operations.hpp"

#include <imgui_internal.h>

#include "ui/app/app.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/text_box_commit.hpp"

namespace ts::ui {

namespace {

// The text box typed with the add-text or edit-text tool becomes an edit.
void commit_typed_text(App& app) {
    if (app.documents.active_tab) commit_text_box(app, *app.documents.active_tab);
}

}  // namespace

void set_workspace_mode(App& app, WorkspaceMode mode, bool full_switch) {
    // Read before the switch below changes the mode. Without it, entering Read mode could not be
    // told from already being in it, and a repeated call would overwrite the remembered panel with
    // none.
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
        // The tool is cleared first but remembered, because text typed with a text tool still has
        // to be committed as an edit.
        const PageTool dropped = app.workspace.page_tool;
        app.workspace.page_tool = PageTool::None;
        if (dropped == PageTool::AddText || dropped == PageTool::EditText) commit_typed_text(app);
    } else if (!is_read && was_read) {
        const std::optional<std::uint8_t> remembered = app.workspace.read_mode_side_panel;
        app.workspace.read_mode_side_panel.reset();
        // A panel opened during Read mode wins over the remembered one. If panel 3 was set aside
        // and panel 1 is showing now, 1 stays and 3 is forgotten.
        if (app.workspace.side_panel == kNoSidePanel && remembered)
            app.workspace.side_panel = *remembered;
        if (app.workspace.side_panel != kNoSidePanel)
            app.workspace.panel_reveal_queue.push_back(PanelId::Inspector);
    }
}

void reveal_tools_pane(App& app) {
    app.workspace.tools_panel_open = true;
    app.workspace.panel_reveal_queue.push_back(PanelId::Tools);
}

bool step_view_history(DocumentTab& tab, bool forward) {
    const auto& from = forward ? tab.view.forward_history : tab.view.back_history;
    if (from.empty()) return false;
    // Passing the view instead of the tab selects another overload, so this is not recursion.
    step_view_history(tab.view, forward);
    return true;
}

ImGuiID page_input_id(engine::DocumentId document) {
    // The fixed text seeds the hash, so the id depends on the document alone and not on ImGui's id
    // stack. Each document gets its own field state.
    return ImHashData(&document, sizeof document, ImHashStr("page-input"));
}

void focus_page_input(App& app) {
    if (!app.gui_context) return;
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const ImGuiID id = page_input_id(tab->document_id);
    ImGuiContext& g = *GImGui;
    // The text is refilled only when the field is not active, so what the user is typing survives.
    // A page index past the end of the list is passed on as having no label.
    if (g.ActiveId != id) {
        const std::uint64_t page = tab->view.current_page;
        const std::optional<std::string> label =
            page < tab->pages.size() ? std::optional(tab->pages[page].label) : std::nullopt;
        tab->page_input_text = page_label_text(tab->view, label);
    }
    ImGui::ActivateItem(id);
    ImGuiInputTextState& state = g.InputTextState;
    // ImGui keeps one input state for all text fields. State left by another field is replaced and
    // claimed for this id, so that the selection applies to the page field.
    if (state.ID != id) {
        state = ImGuiInputTextState();
        state.ID = id;
    }
    state.SelectAll();
}

}  // namespace ts::ui

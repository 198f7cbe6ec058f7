/*
 * Binds the names of the editing commands to small functions of one shared signature, which a
 * dispatcher can look up in the table and run. They reach the active tab, the workspace and the
 * requests through the scope, and none of them uses the target pages. Only Copy can return false;
 * the others return true even when no document is open and nothing was done.
 */
#include "ui/editing/edit_commands.hpp"

#include "ui/canvas/documents.hpp"
#include "ui/canvas/find_bar.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/copy_selection.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

bool run_undo(EditCommandRecords& records, const AreaScope& scope, const TargetPages&) {
    undo(scope.edit_scope(), records.combine);
    return true;
}

bool run_redo(EditCommandRecords& records, const AreaScope& scope, const TargetPages&) {
    redo(scope.edit_scope(), records.combine);
    return true;
}

bool find(EditCommandRecords&, const AreaScope& scope, const TargetPages&) {
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return true;
    // Checked before open_find_bar opens the bar: a closed bar opens for a plain search, while one
    // already open keeps its advanced search.
    if (!tab->view.find) tab->advanced_search = false;
    open_find_bar(tab->view);
    return true;
}

bool advanced_search(EditCommandRecords&, const AreaScope& scope, const TargetPages&) {
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return true;
    open_find_bar(tab->view);
    // Set whether or not the bar was open before, unlike in find.
    tab->advanced_search = true;
    show_side_panel(scope.workspace, kSearchPanel);
    return true;
}

bool copy(EditCommandRecords& records, const AreaScope& scope, const TargetPages&) {
    // Without a shell or an active document there is nothing to copy with or from, so the command
    // reports false at once.
    if (!scope.shell || !active_document_tab(scope.documents)) return false;
    return copy_text_or_image(scope, records.snapshots);
}

// The shared signature has no room for a tool, so each tool gets its own instance to stand in the
// table.
template <PageTool Tool>
bool use_tool(EditCommandRecords&, const AreaScope& scope, const TargetPages&) {
    scope.workspace.page_tool = Tool;
    return true;
}

bool snapshot(EditCommandRecords&, const AreaScope& scope, const TargetPages&) {
    scope.workspace.page_tool = PageTool::Snapshot;
    // Choosing the tool copies nothing yet, so the message tells the user the next step.
    set_status_message(scope.notice, "Drag a rectangle around the area to copy", {});
    return true;
}

bool clear_form(EditCommandRecords&, const AreaScope& scope, const TargetPages&) {
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return true;
    // Dropped before the edit, so that half-typed text in a field does not outlive the clearing.
    tab->field_draft.reset();
    apply_edit(scope.edit_scope(), engine::edits::ClearForm{});
    return true;
}

bool preferences(EditCommandRecords&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::Preferences, 0};
    return true;
}

constexpr AreaCommand<EditCommandRecords> kEditCommands[] = {
    {"edit.undo", run_undo},
    {"edit.redo", run_redo},
    {"edit.find", find},
    {"edit.advanced_search", advanced_search},
    {"edit.copy", copy},
    {"edit.column_select", use_tool<PageTool::ColumnSelect>},
    {"edit.snapshot", snapshot},
    {"form.clear", clear_form},
    {"app.preferences", preferences},
};

}  // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const AreaCommand<EditCommandRecords>> editing_commands() { return kEditCommands; }

}  // namespace ts::ui

/*
 * Binds action names such as "edit.undo" to small functions and hands them out as one read-only
 * table. A handler gets the App, ignores its target pages, and works on the active document tab,
 * the workspace, or a request that the interface picks up later. The bool it returns is true even
 * when there is no tab to work on; copy is the one that can answer false.
 */
#include <array>

#include "ui/app/app.hpp"
#include "ui/app/copying.hpp"
#include "ui/canvas/find_bar.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/handlers.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

bool run_undo(App& app, const TargetPages&) {
    undo(edit_scope(app), app.combine);
    return true;
}

bool run_redo(App& app, const TargetPages&) {
    redo(edit_scope(app), app.combine);
    return true;
}

bool find(App& app, const TargetPages&) {
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return true;
    // Tested before the bar is opened, while view.find still shows whether a search was under way.
    // With the bar already open, the advanced setting is left as it was.
    if (!tab->view.find) tab->advanced_search = false;
    open_find_bar(tab->view);
    return true;
}

bool advanced_search(App& app, const TargetPages&) {
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return true;
    open_find_bar(tab->view);
    tab->advanced_search = true;
    show_side_panel(app.workspace, kSearchPanel);
    return true;
}

bool copy(App& app, const TargetPages&) {
    if (!app.gui_context || !active_document_tab(app.documents)) return false;
    return copy_text_or_image(app);
}

// The tool is a template argument, so each instance is a plain function whose address fits in the
// handler table.
template <PageTool Tool>
bool use_tool(App& app, const TargetPages&) {
    app.workspace.page_tool = Tool;
    return true;
}

bool snapshot(App& app, const TargetPages&) {
    app.workspace.page_tool = PageTool::Snapshot;
    set_status_message(app.notice, "Drag a rectangle around the area to copy", {});
    return true;
}

bool clear_form(App& app, const TargetPages&) {
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return true;
    // The field draft is dropped, not committed, before the form is cleared, so no half-entered
    // value outlives the clearing.
    tab->field_draft.reset();
    apply_edit(edit_scope(app), engine::edits::ClearForm{});
    return true;
}

bool preferences(App& app, const TargetPages&) {
    app.requests.dialog = DialogKind{Dialog::Preferences, 0};
    return true;
}

constexpr auto kHandlers = std::to_array<Handler>({
    {"edit.undo", run_undo},
    {"edit.redo", run_redo},
    {"edit.find", find},
    {"edit.advanced_search", advanced_search},
    {"edit.copy", copy},
    {"edit.column_select", use_tool<PageTool::ColumnSelect>},
    {"edit.snapshot", snapshot},
    {"form.clear", clear_form},
    {"app.preferences", preferences},
});

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Handler> edit_handlers() { return kHandlers; }

}  // namespace ts::ui

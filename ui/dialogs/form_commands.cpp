/*
 * Maps the form command names to handlers that share one signature and reach the document through
 * the AreaScope. Changes to the document go through the edit scope, while the pane and the
 * properties dialog are opened through the other records of the scope. Every handler returns true,
 * even when it found nothing to act on.
 */
#include "ui/dialogs/form_commands.hpp"

#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/tools_pane.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/js_ui/script_requests.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {

namespace {

bool detect_fields(Dialogs&, const AreaScope& scope, const TargetPages&) {
    detect_form_fields_command(scope.edit_scope());
    return true;
}

// If the pending text can't be committed, the flatten is skipped and the typed text isn't lost to
// it; the command still returns true.
bool flatten_fields(Dialogs&, const AreaScope& scope, const TargetPages&) {
    // What was typed goes in before the fields turn into page content.
    if (commit_pending_text_edit(scope.edit_scope()))
        apply_edit(scope.edit_scope(), engine::edits::Flatten{false, true});
    return true;
}

bool prepare_form(Dialogs&, const AreaScope& scope, const TargetPages&) {
    open_tools_pane(scope.workspace, scope.documents, "form");
    show_side_panel(scope.workspace, kFieldsPanel);
    const engine::Session* session = active_session(scope.documents);
    // Detection runs only on a form without fields, so running the command again on a form that
    // has some just shows the pane. The document is checked before form_fields is read.
    if (session && session->document && session->form_fields->empty()) {
        detect_form_fields_command(scope.edit_scope());
    }
    return true;
}

// The order is a template argument so that each instance is a plain function with the handler
// signature and can stand in the table by itself.
template <std::uint8_t Order>
bool tab_order(Dialogs&, const AreaScope& scope, const TargetPages&) {
    engine::Pages pages;
    // A session implies an active tab, which is why tab is used unchecked. A three-page document
    // gives pages 0, 1 and 2; without a session the list stays empty.
    if (active_session(scope.documents)) {
        const DocumentTab* tab = active_document_tab(scope.documents);
        for (std::uint64_t page = 0; page < tab->pages.size(); ++page) pages.push_back(page);
    }
    apply_edit(scope.edit_scope(), engine::edits::SetPagesTabOrder{std::move(pages), Order});
    return true;
}

// Needs a widget selected in the active tab's PrepareState; otherwise nothing opens. Field and
// widget are passed together because a field can have several widgets.
bool field_properties(Dialogs& dialogs, const AreaScope& scope, const TargetPages&) {
    DocumentTab* tab = active_document_tab(scope.documents);
    if (tab && tool_record<PrepareState>(*tab).selected) {
        open_field_properties(scope.documents, dialogs, scope.requests, scope.notice,
                              tool_record<PrepareState>(*tab).selected->field,
                              tool_record<PrepareState>(*tab).selected->widget);
    }
    return true;
}

// The tab order numbers go unchanged into SetPagesTabOrder: 0 is row, 1 is column and 2 is
// structure.
constexpr AreaCommand<Dialogs> kFormCommands[] = {
    {"form.detect", detect_fields},
    {"form.flatten", flatten_fields},
    {"form.prepare", prepare_form},
    {"form.tab_order.row", tab_order<0>},
    {"form.tab_order.column", tab_order<1>},
    {"form.tab_order.structure", tab_order<2>},
    {"form.field.properties", field_properties},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const AreaCommand<Dialogs>> form_commands() { return kFormCommands; }

}  // namespace ts::ui

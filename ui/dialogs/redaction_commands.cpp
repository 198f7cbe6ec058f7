/*
 * Each command here gets the redaction record and the scope of the running app, and either applies
 * an edit at once or prepares the record and then requests a dialog. What a dialog starts from is
 * set before the request, so its first frame already shows the right values. The commands that
 * request a dialog mark nothing themselves; that waits for the user's confirmation. The table at
 * the end ties each function to its command id.
 */
#include "ui/dialogs/redaction_commands.hpp"

#include <algorithm>

#include "engine/session_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/tools_pane.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The tool and its pane are switched on first, so with no document or no selection the command
// still leaves the user ready to draw marks.
bool mark_redaction(RedactArea& area, const AreaScope& scope, const TargetPages&) {
    scope.workspace.page_tool = PageTool::Redact;
    open_tools_pane(scope.workspace, scope.documents, "redact");
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || !active_session(scope.documents)) return true;
    auto selection = selection_quads(*tab, tab->pages);
    if (!selection) return true;
    // The quads are already held in `selection`, so the highlight can be dropped before the edit
    // that uses them.
    tab->view.text_selection.reset();
    apply_edit(scope.edit_scope(),
               redaction_overlay_text(area.current_props, selection->first,
                                      std::move(selection->second), scope.author));
    return true;
}

bool redact_pages(RedactArea& area, const AreaScope& scope, const TargetPages&) {
    if (const DocumentTab* tab = active_document_tab(scope.documents)) {
        const engine::Session* session = active_session(scope.documents);
        RedactDialogs& state = area.dialogs;
        // Pages count from zero in the view and from one in the dialog: on the fifth of ten pages
        // current_page is 4, and the range offered is 5 to 10.
        state.redact_pages_from = tab->view.current_page + 1;
        // The end never falls below 1, even for an empty page list. Without a tab the earlier
        // values stay and the dialog opens all the same.
        state.redact_pages_to = session ? std::max<std::uint64_t>(tab->pages.size(), 1) : 1;
        state.redact_pages_current_only = true;
    }
    scope.requests.dialog = DialogKind{Dialog::RedactPages, 0};
    return true;
}

// Only the outcome of the last search is dropped. The query, the mode and the match options stay
// as the user left them.
bool redact_search(RedactArea& area, const AreaScope& scope, const TargetPages&) {
    area.dialogs.redact_search_result.reset();
    area.dialogs.hits.reset();
    area.dialogs.marked_any = false;
    scope.requests.dialog = DialogKind{Dialog::RedactSearch, 0};
    return true;
}

bool redact_properties(RedactArea& area, const AreaScope& scope, const TargetPages&) {
    // Must happen before the dialog edits the look live, since Cancel returns to this copy. A
    // backup left by an earlier Escape is replaced.
    area.props_backup = area.current_props;
    scope.requests.dialog = DialogKind{Dialog::RedactProps, 0};
    return true;
}

bool redact_apply(RedactArea&, const AreaScope& scope, const TargetPages&) {
    const engine::Session* session = active_session(scope.documents);
    // With no session or no marks there is nothing to confirm, so a status message takes the
    // dialog's place.
    if (session && engine::count_redaction_marks(*session) > 0) {
        scope.requests.dialog = DialogKind{Dialog::RedactApply, 0};
    } else {
        set_status_message(scope.notice, "There are no redaction marks to apply", {});
    }
    return true;
}

bool redact_clear(RedactArea&, const AreaScope& scope, const TargetPages&) {
    // Applied without a dialog in between.
    apply_edit(scope.edit_scope(), engine::edits::RemoveRedactionMarks{});
    return true;
}

bool sanitize(RedactArea&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::Sanitize, 0};
    return true;
}

constexpr AreaCommand<RedactArea> kRedactionCommands[] = {
    {"redact.mark", mark_redaction},  {"redact.pages", redact_pages},
    {"redact.search", redact_search}, {"redact.properties", redact_properties},
    {"redact.apply", redact_apply},   {"redact.clear", redact_clear},
    {"redact.sanitize", sanitize},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const AreaCommand<RedactArea>> redaction_commands() { return kRedactionCommands; }

}  // namespace ts::ui

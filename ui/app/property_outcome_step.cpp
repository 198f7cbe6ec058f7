#include "ui/app/property_outcome_step.hpp"

#include <expected>
#include <utility>

#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/default_style.hpp"
#include "ui/dialogs/properties_dialog.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/forms/field_properties_command.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;

// Applies one edit by itself, several as one batch under `label`.
bool apply_as_one_step(App& app, std::vector<engine::DocumentEdit> list, std::string label) {
    if (list.size() == 1) return apply_edit(edit_scope(app), std::move(list.front()));
    return apply_edit(edit_scope(app), edits::Batch{std::move(label), std::move(list)});
}

// The edits of the shared dialog's OK, or why there are none: the dialog
// must still show the active document, as it was read.
std::expected<std::vector<engine::DocumentEdit>, std::string> shared_properties_edits(
    const App& app, const BulkFieldProperties& state) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab || tab->document_id != state.document) return std::unexpected(kSharedDocumentChanged);
    const engine::Session* session = session_of(app.documents, state.document);
    if (!session) return std::unexpected("The document is no longer open.");
    return apply_shared_field_properties(state, *session);
}

// What the edit of a shared OK leaves in the dialog waiting for it:
// applied, the slot is emptied and the dialog closes; refused, it stays
// open with the notice that says why. A dialog closed, or opened again,
// meanwhile is left alone.
void settle_shared_ok(std::optional<BulkFieldProperties>& state, bool applied,
                      const NoticeState& notice) {
    if (!state || !state->applying) return;
    if (applied) {
        state.reset();
        return;
    }
    state->applying = false;
    state->error = notice.notice.value_or("The field properties could not be changed.");
}

}  // namespace

void apply_shared_field_properties_outcome(App& app, DialogOutcome& outcome) {
    std::optional<BulkFieldProperties>& state =
        app.dialogs.property_dialogs.bulk_field_props;
    outcome.close_requested = false;
    if (!state) return;
    // The edit of an earlier OK still runs: its result decides. (A
    // cancelled one leaves the flag set, and this OK starts again.)
    if (state->applying && app.editing.running_edit) return;
    state->applying = false;
    auto list = shared_properties_edits(app, *state);
    if (!list) {
        state->error = list.error();
        return;
    }
    if (list->empty()) {
        outcome.close_requested = true;
        return;
    }
    state->applying = true;
    const EditScope scope = edit_scope(app);
    if (!apply_edit(
            scope, edits::Batch{"Change field properties", std::move(*list)},
            [&state](const EditScope& landed) { settle_shared_ok(state, true, landed.notice); })) {
        settle_shared_ok(state, false, app.notice);
        return;
    }
    after_running_edit(
        scope, [&state](const EditScope& ended) { settle_shared_ok(state, false, ended.notice); });
    // Applied within the frame's wait: the dialog closes in this frame.
    outcome.close_requested = !state;
}

void apply_field_properties_outcome(App& app) {
    const std::optional<FieldPropertiesState> state =
        std::exchange(app.dialogs.property_dialogs.field_props, std::nullopt);
    if (!state) return;
    std::optional<forms::FieldPropertyChanges> changes = field_properties_command(*state);
    if (!changes) return;
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    std::string new_name =
        changes->name ? renamed_field(state->full_name, *changes->name) : state->full_name;
    // The selection moves once the field has its new name: until then the
    // frames keep only a selection the document's fields hold.
    const DocumentId document = tab->document_id;
    apply_edit(
        edit_scope(app), edits::SetFieldProperties{state->full_name, std::move(*changes)},
        [document, name = std::move(new_name),
         widget = state->widget_index](const EditScope& landed) {
            if (const auto index = tab_of_document(landed.documents, document))
                landed.documents.tabs[*index].prepare.selected = SelectedWidget{name, widget};
        });
}

void apply_comment_properties_outcome(App& app) {
    const std::optional<CommentPropsState> state =
        std::exchange(app.dialogs.comment_props, std::nullopt);
    if (!state) return;
    // The comment is named by its place: after a reload that place may
    // hold another comment.
    if (!binding_passes(app.documents, state->binding)) {
        set_status_message(app.notice, kDialogDocumentChanged, {});
        return;
    }
    std::vector<engine::DocumentEdit> list = comment_property_edits(*state);
    if (!list.empty() && !apply_as_one_step(app, std::move(list), "Change comment properties"))
        return;
    if (state->make_default && state->original.can_restyle)
        set_default_comment_style(app.documents, app.comment_tools, app.notice, state->page,
                                  state->index, state->edited);
}

void apply_document_properties_outcome(App& app) {
    std::vector<engine::DocumentEdit> list =
        pending_properties_edits(app.documents, app.dialogs.property_dialogs);
    if (list.empty()) return;
    // A batch even for one change, so the step has the dialog's name.
    apply_edit(edit_scope(app), edits::Batch{"Change document properties", std::move(list)});
}

void apply_alt_text_outcome(App& app) {
    const AltTextState state = std::exchange(app.dialogs.property_dialogs.alt_text, AltTextState{});
    if (!state.active) return;
    const PickBinding binding{PickBinding::Tag::Bound, state.document, state.edit_counter};
    std::vector<engine::DocumentEdit> list = alt_text_edits(state);
    if (list.empty()) return;
    if (!binding_passes(app.documents, binding)) {
        set_status_message(app.notice, kDialogDocumentChanged, {});
        return;
    }
    apply_edit(edit_scope(app), edits::Batch{"Set alternate text", std::move(list)});
}

}  // namespace ts::ui

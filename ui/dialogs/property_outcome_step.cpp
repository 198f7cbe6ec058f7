#include "ui/dialogs/property_outcome_step.hpp"

#include <expected>
#include <utility>

#include "renderpool/render_pool.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/comments/default_style.hpp"
#include "ui/dialogs/alt_text_dialog.hpp"
#include "ui/dialogs/comment_props_dialog.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/dialogs/properties_dialog.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_state.hpp"
#include "ui/files/earlier_versions.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/forms/field_properties_command.hpp"
#include "ui/forms/field_properties_dialog.hpp"
#include "ui/forms/shared_field_properties_dialog.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/shell/shell_uploader.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;

// Applies one edit by itself, several as one batch under `label`.
bool apply_as_one_step(const AreaScope& scope, std::vector<engine::DocumentEdit> list,
                       std::string label) {
    if (list.size() == 1) return apply_edit(scope.edit_scope(), std::move(list.front()));
    return apply_edit(scope.edit_scope(), edits::Batch{std::move(label), std::move(list)});
}

// The edits of the shared dialog's OK, or why there are none: the dialog
// must still show the active document, as it was read.
std::expected<std::vector<engine::DocumentEdit>, std::string> shared_properties_edits(
    const Documents& documents, const BulkFieldProperties& state) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab || tab->document_id != state.document) return std::unexpected(kSharedDocumentChanged);
    const engine::Session* session = session_of(documents, state.document);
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

PropertyDialogStates& states_of(PropertyDialogRecords& records) {
    return records.dialogs.property_dialogs;
}

void document_properties_dialog(PropertyDialogRecords& records, const AreaScope& scope,
                                DialogFrame& frame, ShellContext& context) {
    document_properties_body(scope.documents, states_of(records), scope.requests,
                             scope.settings.units, frame, theme_palette(context.imgui()));
}

// An earlier version chosen closes the dialog, and opens once it has closed.
void document_properties_outcome(PropertyDialogRecords& records, const AreaScope& scope,
                                 DialogFrame& frame) {
    PropertyDialogStates& states = states_of(records);
    if (states.revision_to_open) frame.close_requested = true;
    if (std::exchange(states.confirmed, false)) apply_document_properties_outcome(states, scope);
}

void open_chosen_revision(PropertyDialogRecords& records, const AreaScope& scope) {
    if (const auto revision = std::exchange(states_of(records).revision_to_open, std::nullopt))
        open_revision(scope, *revision);
}

// The form-preparation tools' windows close at once while their state is
// absent.
void field_properties_window(PropertyDialogRecords& records, const AreaScope&,
                             DialogFrame& frame, ShellContext& context) {
    PropertyDialogStates& states = states_of(records);
    if (!states.field_props) {
        frame.close_requested = true;
        return;
    }
    const FieldPropertiesAnswer answer =
        field_properties_dialog_ui(*states.field_props, theme_palette(context.imgui()));
    states.confirmed = answer.confirmed;
    frame.close_requested = answer.confirmed || answer.cancelled;
}

void field_properties_outcome(PropertyDialogRecords& records, const AreaScope& scope,
                              DialogFrame&) {
    PropertyDialogStates& states = states_of(records);
    if (std::exchange(states.confirmed, false)) apply_field_properties_outcome(states, scope);
}

void shared_field_properties_window(PropertyDialogRecords& records, const AreaScope&,
                                    DialogFrame& frame, ShellContext& context) {
    PropertyDialogStates& states = states_of(records);
    if (!states.bulk_field_props) {
        frame.close_requested = true;
        return;
    }
    const SharedDialogAnswer answer =
        shared_field_properties_ui(*states.bulk_field_props, theme_palette(context.imgui()));
    // OK alone does not close: the outcome step decides after applying.
    states.confirmed = answer.ok;
    frame.close_requested = answer.cancel;
}

void shared_field_properties_outcome(PropertyDialogRecords& records, const AreaScope& scope,
                                     DialogFrame& frame) {
    PropertyDialogStates& states = states_of(records);
    if (std::exchange(states.confirmed, false))
        apply_shared_field_properties_outcome(states, scope, frame);
}

void comment_properties_dialog(PropertyDialogRecords& records, const AreaScope& scope,
                               DialogFrame& frame, ShellContext& context) {
    states_of(records).confirmed =
        comment_props_body(scope.documents, records.dialogs, frame, theme_palette(context.imgui()));
}

void comment_properties_outcome(PropertyDialogRecords& records, const AreaScope& scope,
                                DialogFrame&) {
    if (std::exchange(states_of(records).confirmed, false))
        apply_comment_properties_outcome(records.dialogs.comment_props, records.comment_tools,
                                         scope);
}

void alt_text_dialog(PropertyDialogRecords& records, const AreaScope& scope, DialogFrame& frame,
                     ShellContext& context) {
    PropertyDialogStates& states = states_of(records);
    ShellUploader textures(context);
    AltFigurePreview& preview = states.alt_preview;
    states.confirmed = alt_text_body(scope.documents, states.alt_text, preview, textures, frame,
                                     theme_palette(context.imgui()));
    // The picture is taken in a frame: its arrival must bring one, as no
    // input may come while the dialog waits.
    if (preview.pool && !renderpool::has_result_waker(*preview.pool))
        renderpool::set_result_waker(*preview.pool, repaint_from_worker(scope.shell));
}

void alt_text_outcome(PropertyDialogRecords& records, const AreaScope& scope) {
    PropertyDialogStates& states = states_of(records);
    if (std::exchange(states.confirmed, false)) apply_alt_text_outcome(states, scope);
}

constexpr DialogEntry<PropertyDialogRecords> kPropertyDialogs[] = {
    {.kind = Dialog::Properties,
     .width = 640.0f,
     .draw = document_properties_dialog,
     .before_close = document_properties_outcome,
     .after_close = open_chosen_revision},
    {.kind = Dialog::FieldProps,
     .width = 600.0f,
     .draw = field_properties_window,
     .before_close = field_properties_outcome},
    {.kind = Dialog::BulkFieldProps,
     .width = 600.0f,
     .draw = shared_field_properties_window,
     .before_close = shared_field_properties_outcome},
    {.kind = Dialog::CommentProps,
     .draw = comment_properties_dialog,
     .before_close = comment_properties_outcome},
    {.kind = Dialog::AltText, .draw = alt_text_dialog, .after_close = alt_text_outcome},
};

}  // namespace

void apply_shared_field_properties_outcome(PropertyDialogStates& states, const AreaScope& scope,
                                           DialogFrame& frame) {
    std::optional<BulkFieldProperties>& state = states.bulk_field_props;
    frame.close_requested = false;
    if (!state) return;
    const EditScope edit = scope.edit_scope();
    // The edit of an earlier OK still runs: its result decides. (A
    // cancelled one leaves the flag set, and this OK starts again.)
    if (state->applying && edit.editing.running_edit) return;
    state->applying = false;
    auto list = shared_properties_edits(scope.documents, *state);
    if (!list) {
        state->error = list.error();
        return;
    }
    if (list->empty()) {
        frame.close_requested = true;
        return;
    }
    state->applying = true;
    if (!apply_edit(
            edit, edits::Batch{"Change field properties", std::move(*list)},
            [&state](const EditScope& landed) { settle_shared_ok(state, true, landed.notice); })) {
        settle_shared_ok(state, false, scope.notice);
        return;
    }
    after_running_edit(
        edit, [&state](const EditScope& ended) { settle_shared_ok(state, false, ended.notice); });
    // Applied within the frame's wait: the dialog closes in this frame.
    frame.close_requested = !state;
}

void apply_field_properties_outcome(PropertyDialogStates& states, const AreaScope& scope) {
    const std::optional<FieldPropertiesState> state =
        std::exchange(states.field_props, std::nullopt);
    if (!state) return;
    std::optional<forms::FieldPropertyChanges> changes = field_properties_command(*state);
    if (!changes) return;
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    std::string new_name =
        changes->name ? renamed_field(state->full_name, *changes->name) : state->full_name;
    // The selection moves once the field has its new name: until then the
    // frames keep only a selection the document's fields hold.
    const DocumentId document = tab->document_id;
    apply_edit(
        scope.edit_scope(), edits::SetFieldProperties{state->full_name, std::move(*changes)},
        [document, name = std::move(new_name),
         widget = state->widget_index](const EditScope& landed) {
            if (const auto index = tab_of_document(landed.documents, document))
                tool_record<PrepareState>(landed.documents.tabs[*index]).selected =
                    SelectedWidget{name, widget};
        });
}

void apply_comment_properties_outcome(std::optional<CommentPropsState>& comment,
                                      CommentToolState& comment_tools, const AreaScope& scope) {
    const std::optional<CommentPropsState> state = std::exchange(comment, std::nullopt);
    if (!state) return;
    // The comment is named by its place: after a reload that place may
    // hold another comment.
    if (!binding_passes(scope.documents, state->binding)) {
        set_status_message(scope.notice, kDialogDocumentChanged, {});
        return;
    }
    std::vector<engine::DocumentEdit> list = comment_property_edits(*state);
    if (!list.empty() && !apply_as_one_step(scope, std::move(list), "Change comment properties"))
        return;
    if (state->make_default && state->original.can_restyle)
        set_default_comment_style(scope.documents, comment_tools, scope.notice, state->page,
                                  state->index, state->edited);
}

void apply_document_properties_outcome(PropertyDialogStates& states, const AreaScope& scope) {
    std::vector<engine::DocumentEdit> list = pending_properties_edits(scope.documents, states);
    if (list.empty()) return;
    // A batch even for one change, so the step has the dialog's name.
    apply_edit(scope.edit_scope(), edits::Batch{"Change document properties", std::move(list)});
}

void apply_alt_text_outcome(PropertyDialogStates& states, const AreaScope& scope) {
    const AltTextState state = std::exchange(states.alt_text, AltTextState{});
    if (!state.active) return;
    const PickBinding binding{PickBinding::Tag::Bound, state.document, state.edit_counter};
    std::vector<engine::DocumentEdit> list = alt_text_edits(state);
    if (list.empty()) return;
    if (!binding_passes(scope.documents, binding)) {
        set_status_message(scope.notice, kDialogDocumentChanged, {});
        return;
    }
    apply_edit(scope.edit_scope(), edits::Batch{"Set alternate text", std::move(list)});
}

std::span<const DialogEntry<PropertyDialogRecords>> property_dialogs() {
    return kPropertyDialogs;
}

}  // namespace ts::ui

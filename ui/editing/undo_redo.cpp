#include "ui/editing/undo_redo.hpp"

#include <chrono>
#include <optional>
#include <string>

#include "engine/edit_history.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_state.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// A step queued behind an edit finds the history only at its turn: an empty
// one says so as the command's own check does.
std::string step_refusal(const engine::EngineError& error) {
    if (error.kind() == engine::EngineError::Kind::NothingToUndo)
        return std::string(tr("Nothing to undo"));
    if (error.kind() == engine::EngineError::Kind::NothingToRedo)
        return std::string(tr("Nothing to redo"));
    return error.message();
}

// Prepares the step from the document's history as it is now and starts
// it. A document closed meanwhile takes nothing.
void start_step(const EditScope& scope, engine::DocumentId document, bool undo,
                std::optional<std::chrono::milliseconds> wait) {
    if (!tab_of_document(scope.documents, document) || refused_while_replaced(scope, document))
        return;
    auto prepared = engine::prepare_step(scope.documents.engine, document, undo);
    if (!prepared) return set_notice_text(scope.notice, step_refusal(prepared.error()));
    run_step(scope, std::move(*prepared), wait);
}

}  // namespace

void undo(const EditScope& scope, CombineState& combine) {
    DocumentTab* tab = active_document_tab(scope.documents);
    const auto took_back_vertex = scope.comment_follow_ups.undo_took_back_vertex;
    if (tab && took_back_vertex && took_back_vertex(*tab)) return;
    if (combine_view_shown(scope.documents))
        return step_combine_history(combine, scope.shell.get(), true);
    undo_redo_step(scope, true);
}

void redo(const EditScope& scope, CombineState& combine) {
    if (combine_view_shown(scope.documents))
        return step_combine_history(combine, scope.shell.get(), false);
    undo_redo_step(scope, false);
}

void undo_redo_step(const EditScope& scope, bool undo) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || refused_while_replaced(scope, tab->document_id)) return;
    // The step to take back is the one the edits asked for before it leave.
    const engine::DocumentId document = tab->document_id;
    if (!waits_behind_running_edit(scope))
        return start_step(scope, document, undo, scope.editing.edit_frame_wait);
    queue_behind_running_edit(scope, document, [document, undo](const EditScope& turn) {
        start_step(turn, document, undo, kQueuedEditWait);
    });
}

bool land_step(const EditScope& scope, engine::PreparedStep& prepared) {
    const engine::DocumentId id = prepared.id;
    const bool undo = prepared.undo;
    const auto step = engine::finish_prepared_step(scope.documents.engine, std::move(prepared),
                                                   engine::SignatureRecheck::Later);
    hand_over_signature_check(scope, id);
    const std::optional<std::size_t> index = tab_of_document(scope.documents, id);
    // A step of a document closed meanwhile has nothing to show.
    if (!index) return step.has_value();
    if (!step) {
        set_notice_text(scope.notice, step.error().message());
        return false;
    }
    DocumentTab& tab = scope.documents.tabs[*index];
    if (const engine::Session* session = session_of(scope.documents, id))
        refresh_tab_after_edit(tab, session_pages(*session));
    tab.comment_selection.selected.reset();
    // An empty note field may stand on a comment the step took away; it
    // holds nothing to lose.
    std::optional<CommentEditTarget>& note = tab.comment_selection.edit_target;
    if (note && note->text && note->text->empty()) note.reset();
    set_status_message(scope.notice, undo ? "Undid {label}" : "Redid {label}",
                       {{"label", tr_step_label(*step)}});
    return true;
}

}  // namespace ts::ui

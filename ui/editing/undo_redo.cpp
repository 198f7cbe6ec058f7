#include "ui/editing/undo_redo.hpp"

#include <variant>

#include "engine/edit_history.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The tools that place one vertex per click.
bool drawn_by_vertices(CommentKind kind) {
    return kind == CommentKind::Polygon || kind == CommentKind::ConnectedLines ||
           kind == CommentKind::Cloud;
}

// Takes back the last vertex of a shape being placed; false when none is.
bool remove_last_vertex(DocumentTab& tab) {
    CommentDrag& drag = tab.comment_layer.drag;
    auto* trail = std::get_if<CommentTrail>(&drag);
    if (!trail || !drawn_by_vertices(trail->kind)) return false;
    if (!trail->points.empty()) trail->points.pop_back();
    if (trail->points.empty()) drag = std::monostate{};
    return true;
}

}  // namespace

void undo(const EditScope& scope, CombineState& combine) {
    DocumentTab* tab = active_document_tab(scope.documents);
    if (tab && remove_last_vertex(*tab)) return;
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
    // The step to take back is the running edit's once it has ended.
    settle_running_edit(scope);
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || refused_while_signing(scope, tab->document_id) ||
        refused_while_saving(scope, tab->document_id))
        return;
    constexpr engine::SignatureRecheck later = engine::SignatureRecheck::Later;
    const auto step = undo ? engine::undo_edit(scope.documents.engine, tab->document_id, later)
                           : engine::redo_edit(scope.documents.engine, tab->document_id, later);
    hand_over_signature_check(scope, tab->document_id);
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    if (!step) return set_notice_text(scope.notice, step.error().message());
    if (session) refresh_tab_after_edit(*tab, session_pages(*session));
    tab->comments_panel.selected.reset();
    // An empty note field may stand on a comment the step took away; it
    // holds nothing to lose.
    std::optional<CommentEditTarget>& note = tab->comments_panel.edit_target;
    if (note && note->text && note->text->empty()) note.reset();
    set_status_message(scope.notice, undo ? "Undid {label}" : "Redid {label}",
                       {{"label", tr_step_label(*step)}});
}

}  // namespace ts::ui

#include "ui/editing/undo_redo.hpp"

#include <variant>

#include "engine/edit_history.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/notice.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/editing/apply_edit.hpp"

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

void undo(App& app) {
    DocumentTab* tab = active_document_tab(app);
    if (tab && remove_last_vertex(*tab)) return;
    undo_redo_step(app, true);
}

void redo(App& app) { undo_redo_step(app, false); }

void undo_redo_step(App& app, bool undo) {
    DocumentTab* tab = active_document_tab(app);
    if (!tab) return;
    const auto step = undo ? engine::undo_edit(app.engine, tab->document_id)
                           : engine::redo_edit(app.engine, tab->document_id);
    if (!step) return set_notice_text(app, step.error().message());
    if (const engine::Session* session = session_of(app, tab->document_id))
        refresh_tab_after_edit(*tab, session_pages(*session));
    tab->comments_panel.selected.reset();
    set_status_message(app, undo ? "Undid {label}" : "Redid {label}",
                       {{"label", tr_step_label(*step)}});
}

}  // namespace ts::ui

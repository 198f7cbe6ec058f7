/*
 * Gives the selected comment of the active tab the style picked for a tool.
 * restyle_selected_comment gathers the session's records and permissions, comment_style_edit
 * decides whether the change fits and builds the edit, and apply_edit carries it out. Without a
 * tab, selection or session, or when the change doesn't fit, nothing happens.
 */
#include "ui/app/comment_restyle.hpp"

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/editing/apply_edit.hpp"

namespace ts::ui {

// The match runs one way: a Line comment takes the Arrow tool's style, but an Arrow comment
// doesn't take the Line tool's.
bool kind_takes_tool(std::optional<CommentKind> kind, CommentKind tool) {
    if (!kind) return false;
    return *kind == tool || (*kind == CommentKind::Line && tool == CommentKind::Arrow);
}

std::optional<engine::DocumentEdit> comment_style_edit(
    const engine::PermissionState& permissions, std::span<const annot::CommentRecord> records,
    CommentRef selected, CommentKind tool, CommentStyleChange change) {
    if (!permissions.editable || !permissions.allows_any(kModifyAnnotationsBit))
        return std::nullopt;
    const annot::CommentRecord* comment =
        find_top_level_comment(records, selected.first, selected.second);
    if (!comment || !kind_takes_tool(comment_kind(*comment), tool)) return std::nullopt;
    // The record found decides the target, so whatever page and index the caller put in are
    // overwritten.
    change.page = comment->page;
    change.index = comment->index;
    return engine::DocumentEdit(std::move(change));
}

void restyle_selected_comment(App& app, CommentKind tool, const CommentStyleChange& change) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab || !tab->comments_panel.selected) return;
    const engine::Session* session = active_session(app.documents);
    if (!session) return;
    const std::vector<annot::CommentRecord> records = session_comment_records(*session);
    if (auto edit = comment_style_edit(engine::permission_state(*session), records,
                                       *tab->comments_panel.selected, tool, change))
        apply_edit(edit_scope(app), *edit);
}

}  // namespace ts::ui

/*
 * Turns a style change of a comment tool into an edit of the selected comment.
 * restyle_selected_comment gathers the tab, session and records, comment_style_edit decides
 * without touching a document, and only a resulting edit reaches apply_edit.
 */
#include "ui/comments/comment_restyle.hpp"

#include "ui/canvas/documents.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

bool kind_takes_tool(std::optional<CommentKind> kind, CommentKind tool) {
    if (!kind) return false;
    // This works one way only: a Line comment takes the Arrow tool's style, but an Arrow comment
    // does not take the Line tool's.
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
    // The change is a copy, so its target can be overwritten here; the page and index the caller
    // put in it are ignored.
    change.page = comment->page;
    change.index = comment->index;
    return engine::DocumentEdit(std::move(change));
}

void restyle_selected_comment(const AreaScope& scope, CommentKind tool,
                              const CommentStyleChange& change) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || !tab->comment_selection.selected) return;
    const engine::Session* session = active_session(scope.documents);
    if (!session) return;
    // Kept in a local because comment_style_edit gets only a span over it.
    const std::vector<annot::CommentRecord> records = session_comment_records(*session);
    if (auto edit = comment_style_edit(engine::permission_state(*session), records,
                                       *tab->comment_selection.selected, tool, change))
        apply_edit(scope.edit_scope(), *edit);
}

}  // namespace ts::ui

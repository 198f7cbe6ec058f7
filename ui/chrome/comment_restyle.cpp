/*
 * Turns a style change into an edit of the selected comment. restyle_selected_comment collects the
 * selection, the permissions and the records from the app; comment_style_edit decides from those
 * alone whether a record matches, and its edit, if there is one, goes to apply_edit.
 */
#include "ui/chrome/comment_restyle.hpp"

#include "ui/app/app.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/standins/edit_commands.hpp"

namespace ts::ui {

namespace {

constexpr std::uint8_t kLineTool = 7;
constexpr std::uint8_t kArrowTool = 8;
constexpr std::uint8_t kUnknownKind = 19;

// The exception works one way: the arrow tool (8) restyles a line (7), but the line tool does not
// restyle an arrow. The unknown kind matches no tool, not even an equal number.
bool kind_takes_tool(std::uint8_t kind, std::uint8_t tool) {
    if (kind == kUnknownKind) return false;
    return kind == tool || (kind == kLineTool && tool == kArrowTool);
}

}  // namespace

std::optional<engine::DocumentEdit> comment_style_edit(const engine::PermissionState& permissions,
                                                       std::span<const CommentRecord> records,
                                                       CommentRef selected, std::uint8_t tool,
                                                       CommentStyleChange change) {
    if (!permissions.editable || !permissions.allows_any(kModifyAnnotationsBit)) return std::nullopt;
    for (const CommentRecord& record : records) {
        // A record with a reference is passed over and the search goes on, as a later record may
        // have the same page and id.
        if (record.page != selected.page || record.id != selected.id || record.reference) continue;
        if (!kind_takes_tool(record.kind, tool)) continue;
        // The change is this function's own copy; whatever target the caller left in it is
        // overwritten.
        change.page = record.page;
        change.index = record.id;
        return engine::DocumentEdit(std::move(change));
    }
    return std::nullopt;
}

void restyle_selected_comment(App& app, std::uint8_t tool,
                              const CommentStyleChange& change) {
    const DocumentTab* tab = active_document_tab(app);
    if (!tab) return;
    const std::optional<CommentRef> selected = selected_comment(*tab);
    const engine::Session* session = active_session(app);
    if (!selected || !session) return;
    const std::vector<CommentRecord> records = comment_records(*session);
    if (auto edit = comment_style_edit(engine::permission_state(*session), records, *selected,
                                       tool, change))
        apply_edit(app, *edit);
}

}  // namespace ts::ui

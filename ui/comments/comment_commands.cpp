/*
 * Carries out the comment area's commands in two ways: fixed ids go through a table of handlers,
 * while ids that name a tool or a measurement are resolved by run_comment_tool_command. The
 * functions keep no state here; they change the tool state, workspace, engine or requests they are
 * handed, and send document changes through apply_edit. Choosing a text markup tool also uses up
 * the current text selection, so that one command both switches the tool and marks the text.
 */
#include "ui/comments/comment_commands.hpp"

#include "engine/render_settings.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/canvas/tools_pane.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/comments/comment_tool_ids.hpp"
#include "ui/comments/measure_commands.hpp"
#include "ui/comments/text_markups.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

// The selection's page and quadrilaterals, taken off the tab; none without one.
std::optional<std::pair<std::uint64_t, std::vector<Quad>>> take_selection(const AreaScope& scope) {
    // Needs both an active tab and a session. The selection is cleared only once its
    // quadrilaterals are in hand; when there are none, the tab is left as it was.
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || !active_session(scope.documents)) return std::nullopt;
    auto selection = selection_quads(*tab, tab->pages);
    if (selection) tab->view.text_selection.reset();
    return selection;
}

void choose_comment_tool(CommentToolState& tools, const AreaScope& scope, std::uint8_t tool) {
    Workspace& workspace = scope.workspace;
    tools.group_tools[comment_tool_group(tool)] = tool;
    workspace.page_tool = comment_page_tool(tool);
    // The panel opens only into an empty side area, so a different open panel is not replaced, and
    // stays shut while comments_panel_closed is set.
    if (workspace.side_panel == kNoSidePanel && !workspace.comments_panel_closed) {
        show_side_panel(workspace, kCommentsPanel);
    }
    // The tool is already chosen at this point, so the returns below end the command without
    // undoing the choice.
    if (!is_text_markup_tool(static_cast<CommentKind>(tool))) return;
    auto selection = take_selection(scope);
    if (!selection) return;
    apply_edit(scope.edit_scope(), text_markup_edit(selection->first, std::move(selection->second),
                                                    static_cast<CommentKind>(tool), tools));
}

bool stamp(CommentToolState&, const AreaScope& scope, const TargetPages&) {
    open_tools_pane(scope.workspace, scope.documents, "stamp");
    return true;
}

bool flatten(CommentToolState&, const AreaScope& scope, const TargetPages&) {
    apply_edit(scope.edit_scope(), engine::edits::Flatten{true, false});
    return true;
}

bool hide_comments(CommentToolState&, const AreaScope& scope, const TargetPages&) {
    DocumentTab* tab = active_document_tab(scope.documents);
    const engine::Session* session = active_session(scope.documents);
    if (!tab || !session) return true;
    // The setting is a toggle: its current value comes from the session and the opposite goes to
    // the engine. The page images were drawn under the old value, so they are invalidated when the
    // engine call reports true.
    const bool hidden = session->render_options.hide_comments;
    if (engine::set_comments_hidden(scope.documents.engine, tab->document_id, !hidden)) {
        invalidate_page_images(*tab);
    }
    return true;
}

bool summarize(CommentToolState&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::SummarizeComments, 0};
    return true;
}

constexpr AreaCommand<CommentToolState> kCommentCommands[] = {
    {"comment.stamp", stamp},
    {"comment.flatten", flatten},
    {"comment.hide_all", hide_comments},
    {"comment.summarize", summarize},
};

}  // namespace

std::span<const AreaCommand<CommentToolState>> comment_commands() { return kCommentCommands; }

bool run_comment_tool_command(CommentToolState& tools, const AreaScope& scope,
                              std::string_view id) {
    // The prefix alone decides: such an id counts as handled whatever run_measure_command makes of
    // it, and never reaches the tool lookup.
    if (id.starts_with("measure.")) {
        run_measure_command(scope, id);
        return true;
    }
    if (const auto tool = comment_tool_for_command(id)) {
        choose_comment_tool(tools, scope, *tool);
        return true;
    }
    return false;
}

}  // namespace ts::ui

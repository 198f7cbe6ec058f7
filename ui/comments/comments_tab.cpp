/*
 * Draws the active document's comment list and then carries out what the user asked for in it.
 * Each call refreshes the tab's comment records from the session, draws the header buttons, and
 * then draws the panel in a child window. The panel changes nothing in the document itself: it
 * returns an edit, fills a view request, or leaves requests in the tab's panel state. These are
 * acted on after drawing, with the edit and the header's command last.
 */
#include "ui/comments/comments_tab.hpp"

#include <imgui.h>

#include "engine/permission_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/comments/comment_filter_menu.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/comments/comments_panel.hpp"
#include "ui/comments/default_style.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"

namespace ts::ui {

namespace {

// Without a GUI context the caller still needs a reference, so a function-local object stands in.
// It is reset on each such call, so anything written to it in one frame is gone in the next.
FrameKeys& frame_keys(App& app) {
    static FrameKeys none;
    if (app.gui_context) return app.gui_context->keys();
    none = FrameKeys{};
    return none;
}

// The search toggle and the panel's two menu buttons, right-aligned.
std::optional<std::string> tab_header(DocumentTab& tab, bool comments_hidden) {
    CommentsPanelState& state = tab.comments_panel;
    // Room for three buttons 26 wide and the two gaps between them: with a spacing of 8 that is 78
    // + 16 = 94.
    const float buttons = 26.0f * 3 + ImGui::GetStyle().ItemSpacing.x * 2;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - buttons);
    if (icon_button("search", 26.0f, state.search.has_value(), tr("Search comments")).clicked) {
        // An engaged optional means the search is open, even when its text is empty. Closing it
        // therefore drops the typed text.
        if (state.search) {
            state.search.reset();
        } else {
            state.search = std::string();
            state.focus_search = true;
        }
    }
    ImGui::SameLine();
    return comments_panel_menu(tab.comment_layer.records, state, comments_hidden);
}

}  // namespace

void show_comments_tab(App& app) {
    // The active index is checked against the tab list too, so a stale index draws nothing.
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return;
    DocumentTab& tab = app.tabs[*app.active_tab];
    const engine::Session* session = session_of(app, tab.document_id);
    refresh_comment_records(tab.comment_layer, session);
    const bool comments_hidden = session && session->render_options.hide_comments;
    const std::optional<std::string> command = tab_header(tab, comments_hidden);

    const CommentsDocument document{
        tab.comment_layer.records, &tab.comment_layer.threads, tab.pages, tab.view.current_page,
        session
            ? std::span<const inspect::AttachmentEntry>(session->structure.inspected.attachments)
            : std::span<const inspect::AttachmentEntry>()};
    std::optional<CommentViewRequest> view_request;
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    ImGui::BeginChild("comments-list", ImVec2(0.0f, 0.0f), false);
    CommentsPanelInputs in{palette,
                           document,
                           tab.comments_panel,
                           app.comment_tools,
                           frame_keys(app),
                           view_request,
                           tab.attachment_request,
                           session && session->document && engine::can_add_comments(*session)};
    const std::optional<engine::DocumentEdit> edit = comments_panel(in);
    ImGui::EndChild();

    // A page asked for by the panel is only noted on the tab here.
    if (view_request) tab.show_page_request = view_request->page;
    CommentsPanelState& state = tab.comments_panel;
    // The exchange empties the request before it is handled, so one click is carried out once and
    // not again on the next frame.
    if (const auto request = std::exchange(state.properties_request, std::nullopt))
        open_comment_properties(app, request->first, request->second);
    if (const auto request = std::exchange(state.default_style_request, std::nullopt))
        use_comment_style_as_default(app, request->first, request->second);
    // The edit and the command come last because both take the whole app; the references to the
    // tab, its state and the session are not used after this point.
    if (edit) apply_edit(app, *edit);
    if (command) run_command(app, *command);
}

}  // namespace ts::ui

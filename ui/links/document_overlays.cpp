/*
 * Builds the page overlays' inputs from the tab, the tools and the session, and acts on what the
 * overlays report back. Links and comments are read from the session into the tab's view_session,
 * and the inputs point at that copy, so it has to be refreshed before they are built.
 */
#include "ui/links/document_overlays.hpp"

#include <imgui.h>

#include <optional>
#include <utility>
#include <variant>

#include "base/log.hpp"
#include "engine/permission_queries.hpp"
#include "ui/canvas/link_tips.hpp"
#include "ui/canvas/signature_marks.hpp"
#include "ui/canvas/view_session_areas.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/files/linked_pdf.hpp"
#include "ui/links/document_address.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// The page count is compared as well as the edit count, so a tab whose page list has changed size
// is read again even if no edit was counted.
void refresh_view_session(DocumentTab& tab, const engine::Session& session) {
    if (tab.view_session_edit == session.edit_count &&
        tab.view_session.pages.size() == tab.pages.size())
        return;
    tab.view_session = view_session_of(tab.pages, session.structure.inspected);
    tab.view_session_edit = session.edit_count;
}

PageToolInputs page_tool_inputs(const Workspace& workspace, const CommentToolState& comment_tools,
                                bool modal, const DocumentTab& tab, const engine::Session* session,
                                std::vector<SignatureMark>& signatures) {
    PageToolInputs tools;
    tools.tool = workspace.page_tool;
    const bool ink_or_eraser = tools.tool.kind == PageToolKind::Comment &&
                               (tools.tool.sub == static_cast<std::uint8_t>(CommentKind::Drawing) ||
                                tools.tool.sub == static_cast<std::uint8_t>(CommentKind::Eraser));
    // An unfinished drag counts as drawing with any tool chosen: moving a comment with the select
    // tool sets this just as the ink tool does.
    tools.comment_drawing = ink_or_eraser || !std::holds_alternative<std::monostate>(
                                                 tool_record<CommentLayerState>(tab).drag);
    tools.hide_empty_highlight_hover = comment_tools.hide_empty_highlight_hover;
    tools.links_blocked = modal;
    tools.takes_input = tab.takes_input;
    // This points into the tab, so the inputs must not be used after the tab is gone or has moved.
    // Without a session, the permission keeps its default and the caller's signatures are left as
    // they were.
    tools.view_session = &tab.view_session;
    if (session) {
        tools.document_changes_allowed = engine::can_organize_pages(*session);
        signatures = signature_marks(*session);
        tools.signatures = signatures;
    }
    return tools;
}

void take_page_overlay_outputs(const AreaScope& scope, DocumentTab& tab) {
    PageOverlayState& overlays = tab.frame.area.overlays;
    // The text comes from the document, so it goes through "%s"; used as the format itself, a
    // percent sign in it would be read as a conversion.
    if (overlays.hover_tip.text) ImGui::SetTooltip("%s", overlays.hover_tip.text->c_str());
    // Taking the link out empties the slot, so one click is followed once and not again in the
    // next frame.
    std::optional<LinkAction> link = std::exchange(overlays.followed_link, std::nullopt);
    if (!link) return;
    const LinkOutcome outcome = follow_link(tab.view, *link, tab.pages);
    if (const auto* notice = std::get_if<DisplayText>(&outcome)) {
        set_notice_text(scope.notice, shown_text(*notice));
    } else if (const auto* uri = std::get_if<LinkAction::Uri>(&outcome)) {
        check_document_address(scope.requests, scope.notice, uri->address, LinkSource::Link);
    } else if (const auto* file = std::get_if<LinkAction::GoToFile>(&outcome)) {
        follow_file_link(scope, tab, *file);
    } else if (std::holds_alternative<LinkAction::SetLayers>(outcome)) {
        // Layer visibility is not switchable in the view yet.
        base::logf(base::LogLevel::debug, "page-view", "layer link followed; layers unchanged");
    }
}

}  // namespace ts::ui

/*
 * Takes the three requests a document's tab may hold and acts on them in turn: the default style,
 * then the properties, then the attachment's tab. They are moved out of the tab before the work
 * starts, so a request is tried once and not again next time, even when it comes to nothing.
 */
#include "ui/comments/comment_requests.hpp"

#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/comments_panel_state.hpp"
#include "ui/comments/default_style.hpp"

namespace ts::ui {

namespace {

// Looks for the attachment whose annotation sits at the request's page and index; attachments
// located in another way are skipped. What is passed on is the position in the attachments list: a
// match at entry 3 passes 3, whatever its annotation index. No session or no match gives none.
std::optional<AttachmentToOpen> open_or_save_attachment(const AreaScope& scope, DocumentId document,
                                                        const AttachmentRequest& request) {
    const engine::Session* session = session_of(scope.documents, document);
    if (!session) return std::nullopt;
    const auto& attachments = session->structure.inspected.attachments;
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const auto* annotation =
            std::get_if<inspect::AttachmentLocator::Annotation>(&attachments[i].locator.value);
        if (annotation && annotation->page_index == request.page &&
            annotation->annotation_index == request.index)
            return attachment_to_open(scope, document, i,
                                      request.action == AttachmentAction::OpenInNewTab);
    }
    return std::nullopt;
}

}  // namespace

void carry_out_comment_requests(CommentToolState& tools,
                                std::optional<CommentPropsState>& comment_props,
                                const AreaScope& scope, DocumentId document) {
    const auto index = tab_of_document(scope.documents, document);
    if (!index) return;
    DocumentTab* tab = &scope.documents.tabs[*index];
    CommentsPanelState& panel = tool_record<CommentsPanelState>(*tab);
    const auto style = std::exchange(panel.default_style_request, std::nullopt);
    const auto attachment =
        std::exchange(tool_record<CommentTabRecord>(*tab).attachment_request, std::nullopt);
    const auto properties = std::exchange(panel.properties_request, std::nullopt);
    if (style)
        use_comment_style_as_default(scope.documents, tools, scope.notice, style->first,
                                     style->second);
    std::optional<AttachmentToOpen> to_open;
    if (attachment) to_open = open_or_save_attachment(scope, document, *attachment);
    if (properties)
        open_comment_properties(scope.documents, comment_props, scope.requests, properties->first,
                                properties->second);
    // Opened after the properties, so that the other requests are handled before another tab joins
    // the list.
    if (to_open) open_attachment_tab(scope, std::move(*to_open));
}

}  // namespace ts::ui

/*
 * Carries out what was asked for in a document's tab: making a comment's style the default,
 * opening or saving an attachment, and showing a comment's properties. The requests are moved out
 * of the tab before the first is acted on, so each runs once, and they are then handled in that
 * fixed order.
 */
#include "ui/app/comment_requests.hpp"

#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/attachments.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/default_style.hpp"

namespace ts::ui {

namespace {

// Translates a page and annotation index into a position in the document's attachment list, which
// is what open_attachment takes. Attachments located in other ways are skipped; without a session
// or a match nothing happens.
void open_or_save_attachment(App& app, DocumentId document, const AttachmentRequest& request) {
    const engine::Session* session = session_of(app.documents, document);
    if (!session) return;
    const auto& attachments = session->structure.inspected.attachments;
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const auto* annotation =
            std::get_if<inspect::AttachmentLocator::Annotation>(&attachments[i].locator.value);
        if (annotation && annotation->page_index == request.page &&
            annotation->annotation_index == request.index) {
            open_attachment(app, document, i, request.action == AttachmentAction::OpenInNewTab);
            return;
        }
    }
}

}  // namespace

void carry_out_comment_requests(App& app, DocumentId document) {
    const auto index = tab_of_document(app.documents, document);
    // A document that no longer has a tab is ignored.
    if (!index) return;
    DocumentTab* tab = &app.documents.tabs[*index];
    // The exchange leaves the request empty, so the next call does not repeat it.
    const auto style = std::exchange(tab->comments_panel.default_style_request, std::nullopt);
    const auto attachment = std::exchange(tab->attachment_request, std::nullopt);
    const auto properties = std::exchange(tab->comments_panel.properties_request, std::nullopt);
    // Opening an attachment may add a tab: the tab is not looked at again.
    if (style)
        use_comment_style_as_default(app.documents, app.comment_tools, app.notice, style->first,
                                     style->second);
    if (attachment) open_or_save_attachment(app, document, *attachment);
    if (properties)
        open_comment_properties(app.documents, app.dialogs.comment_props, app.requests,
                                properties->first, properties->second);
}

}  // namespace ts::ui

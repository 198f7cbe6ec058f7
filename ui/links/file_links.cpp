#include "ui/links/file_links.hpp"

#include <string>

#include "engine/file_spec.hpp"
#include "ui/app/app.hpp"
#include "ui/app/linked_pdf.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// A specification that names its file on its own, wherever the document
// holding the link lies; only such a link asks before it opens.
bool names_absolute_path(const std::string& spec) {
    const auto alone = engine::convert_file_spec(spec, "");
    return alone && alone->starts_with('/');
}

}  // namespace

void follow_file_link(App& app, const DocumentTab& tab, const LinkAction::GoToFile& link) {
    const engine::Session* session = session_of(app.documents, tab.document_id);
    const std::string source = session && session->file_path ? *session->file_path : "";
    auto path = engine::resolve_file_spec(source, link.file);
    if (!path) {
        set_status_message(app.notice, "Couldn't follow linked PDF: {reason}",
                           {{"reason", path.error().message()}});
        return;
    }
    if (!names_absolute_path(link.file)) {
        follow_linked_pdf(app, *path, link.destination);
        return;
    }
    if (app.requests.pending_external_link || app.requests.pending_linked_pdf) return;
    app.requests.pending_linked_pdf =
        LinkedPdfRequest{std::move(*path), link.destination, tab.document_id};
}

}  // namespace ts::ui

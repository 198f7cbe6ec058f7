/*
 * Follows links from one PDF to another. follow_file_link turns the link's file specification into
 * a path, then either calls follow_linked_pdf or parks a request that answer_linked_pdf_prompt
 * takes up later. follow_linked_pdf reuses a tab that shows the file, or submits an open job that
 * carries the destination along. In both cases show_destination is the step that moves the view.
 */
#include "ui/files/linked_pdf.hpp"

#include <string>
#include <utility>

#include "engine/file_spec.hpp"
#include "ui/canvas/destination.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/open_scope.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using FilePosition = LinkAction::FilePosition;
using FilePage = LinkAction::FilePage;
using FileNamed = LinkAction::FileNamed;

// Page numbers count from 0: in a tab of 3 pages, 0 to 2 are shown and 3 gives the notice. The
// check comes before the view is touched, so a bad page leaves it where it was.
void show_destination(NoticeState& notice, DocumentTab& tab, const LinkedDestination& destination) {
    const auto out_of_range = [&] {
        set_status_message(notice,
                           "The linked PDF opened, but its page destination was out of range.", {});
    };
    if (const auto* position = std::get_if<FilePosition>(&destination)) {
        if (position->page >= tab.view.page_count) return out_of_range();
        go_to_destination(tab.view, position->page, position->destination, tab.pages);
    } else if (const auto* page = std::get_if<FilePage>(&destination)) {
        if (page->page >= tab.view.page_count) return out_of_range();
        go_to_page(tab.view, page->page);
    } else if (std::holds_alternative<FileNamed>(destination)) {
        set_status_message(notice,
                           "The linked PDF opened, but its named destination was not applied.", {});
    }
}

// A specification that names its file on its own, wherever the document
// holding the link lies; only such a link asks before it opens.
bool names_absolute_path(const std::string& spec) {
    // Converted without the path of the link's own document, so a leading slash can come only from
    // the specification. One that does not convert counts as not absolute.
    const auto alone = engine::convert_file_spec(spec, "");
    return alone && alone->starts_with('/');
}

}  // namespace

void apply_linked_pdf_destination(const AreaScope& scope, const LinkedDestination& destination) {
    // back() on an empty list is undefined, so without tabs this does nothing.
    if (!scope.documents.tabs.empty())
        show_destination(scope.notice, scope.documents.tabs.back(), destination);
}

void follow_linked_pdf(const AreaScope& scope, const std::string& path,
                       LinkedDestination destination) {
    // An open tab is reused without reading the file again, and the destination is checked against
    // the pages that tab has now.
    if (const auto tab = tab_showing(scope.documents, path)) {
        scope.documents.active_tab = *tab;
        show_destination(scope.notice, scope.documents.tabs[*tab], destination);
        return;
    }
    const OpenScope open = scope.open_scope();
    // A second click while the file still waits is dropped together with its destination; the
    // first request decides where the tab lands.
    if (waiting_to_open(open.opening, path)) return;
    OpenRequest request;
    request.name = display_name(path);
    request.path = path;
    request.source = open_source::LinkedPdf{path};
    // Taken before the job is submitted, so a file that changes while the job waits does not pass
    // its newer stamp off as the one requested.
    request.stamp = read_path_stamp(path);
    request.destination = std::move(destination);
    // This is a reference to the program's flag, so it can be set through the const scope. It
    // stays set when the job is refused below.
    open.content_shown = true;
    if (auto refusal = submit_open_job(open.opening, scope.documents.engine, scope.shell.get(),
                                       std::move(request)))
        set_status_message(scope.notice, "Couldn't follow linked PDF: {reason}",
                           {{"reason", *refusal}});
}

void answer_linked_pdf_prompt(const AreaScope& scope, PromptChoice answer) {
    // The slot is emptied whatever the answer, which lets the next link request in.
    std::optional<LinkedPdfRequest> prompt =
        std::exchange(scope.requests.pending_linked_pdf, std::nullopt);
    if (!prompt || answer != PromptChoice::Accept) return;
    // The document holding the link may have been closed while the prompt was up; the answer then
    // has no effect.
    if (session_of(scope.documents, prompt->source) == nullptr) return;
    follow_linked_pdf(scope, prompt->path, std::move(prompt->destination));
}

void follow_file_link(const AreaScope& scope, const DocumentTab& tab,
                      const LinkAction::GoToFile& link) {
    const engine::Session* session = session_of(scope.documents, tab.document_id);
    const std::string source = session && session->file_path ? *session->file_path : "";
    auto path = engine::resolve_file_spec(source, link.file);
    if (!path) {
        set_status_message(scope.notice, "Couldn't follow linked PDF: {reason}",
                           {{"reason", path.error().message()}});
        return;
    }
    // The test takes the link's own text, not the resolved path, which may be absolute for a
    // relative link too.
    if (!names_absolute_path(link.file)) {
        follow_linked_pdf(scope, *path, link.destination);
        return;
    }
    Requests& requests = scope.requests;
    if (requests.pending_external_link || requests.pending_linked_pdf) return;
    requests.pending_linked_pdf =
        LinkedPdfRequest{std::move(*path), link.destination, tab.document_id};
}

}  // namespace ts::ui

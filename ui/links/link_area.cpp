#include "ui/links/link_area.hpp"

#include <string>

#include "engine/web_links.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/editing_state.hpp"
#include "ui/editing/running_edit.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/links/web_link_search.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void count_notice(NoticeState& notice, std::size_t count, std::string_view one,
                  std::string_view many) {
    if (count == 1) {
        set_status_message(notice, one, {});
    } else {
        set_status_message(notice, many, {{"n", std::to_string(count)}});
    }
}

void add_found_links(const AreaScope& scope, std::vector<engine::WebLinkCandidate> found) {
    if (found.empty()) {
        set_status_message(scope.notice, "No unlinked web addresses were found in the text", {});
        return;
    }
    const std::size_t count = found.size();
    // New links look as a link made in the dialog starts out.
    const engine::edits::CreateLinks edit{std::move(found), LinkDialogState{}.appearance};
    if (apply_edit(scope.edit_scope(), edit))
        count_notice(scope.notice, count, "Created 1 link", "Created {n} links");
}

void start_search(WebLinkSearch& search, const AreaScope& scope, engine::Session& session) {
    start_web_link_search(search, session, repaint_from_worker(scope.shell));
}

// Links every web and e-mail address of the page text not yet under a link;
// the addresses are found on a worker, except in synchronous work.
bool create_links_from_urls(WebLinkSearch& search, const AreaScope& scope, const TargetPages&) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return true;
    engine::Session* session = session_of(scope.documents, tab->document_id);
    if (!session) return true;
    if (scope.synchronous_work) {
        add_found_links(scope, engine::find_web_links(engine::web_link_job(*session)));
        return true;
    }
    // A long document takes seconds: the text of its pages is read on a
    // worker, from a copy, while the document stays open for work.
    start_search(search, scope, *session);
    return true;
}

// Removes every link of the active document.
bool remove_links(WebLinkSearch&, const AreaScope& scope, const TargetPages&) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return true;
    engine::Session* session = session_of(scope.documents, tab->document_id);
    const std::size_t count = session ? engine::session_links(*session).size() : 0;
    if (count == 0) {
        set_status_message(scope.notice, "No links to remove", {});
        return true;
    }
    if (apply_edit(scope.edit_scope(), engine::edits::RemoveAllLinks{}))
        count_notice(scope.notice, count, "Removed 1 link", "Removed {n} links");
    return true;
}

constexpr AreaCommand<WebLinkSearch> kLinkCommands[] = {
    {"edit.links_from_urls", create_links_from_urls},
    {"edit.remove_links", remove_links},
};

}  // namespace

std::span<const AreaCommand<WebLinkSearch>> link_commands() { return kLinkCommands; }

void poll_web_link_search(WebLinkSearch& search, const AreaScope& scope) {
    take_web_link_search(search);
    if (!search.finished) return;
    engine::Session* session = session_of(scope.documents, search.finished->document);
    // Stopped, or its document closed: nothing is linked.
    if (!search.finished->outcome || !session) {
        search.finished.reset();
        return;
    }
    // An edit of the document still running, or waiting to, decides first.
    if (edit_of_document_pending(scope.edit_scope().editing.running_edit, session->id)) return;
    if (session->edit_count != search.finished->edit_count) {
        // The addresses were found in a state the document has left: they
        // are looked for again in the document as it is now.
        start_search(search, scope, *session);
        return;
    }
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || tab->document_id != session->id) return;
    std::vector<engine::WebLinkCandidate> found = std::move(*search.finished->outcome);
    search.finished.reset();
    add_found_links(scope, std::move(found));
}

}  // namespace ts::ui

#include "ui/app/link_commands.hpp"

#include <string>

#include "engine/web_links.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/links/web_link_search.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void count_notice(App& app, std::size_t count, std::string_view one, std::string_view many) {
    if (count == 1) {
        set_status_message(app.notice, one, {});
    } else {
        set_status_message(app.notice, many, {{"n", std::to_string(count)}});
    }
}

void add_found_links(App& app, std::vector<engine::WebLinkCandidate> found) {
    if (found.empty()) {
        set_status_message(app.notice, "No unlinked web addresses were found in the text", {});
        return;
    }
    const std::size_t count = found.size();
    // New links look as a link made in the dialog starts out.
    const engine::edits::CreateLinks edit{std::move(found), LinkDialogState{}.appearance};
    if (apply_edit(edit_scope(app), edit))
        count_notice(app, count, "Created 1 link", "Created {n} links");
}

void start_search(App& app, engine::Session& session) {
    start_web_link_search(app.web_link_search, session, repaint_from_worker(app.gui_context));
}

}  // namespace

void create_links_from_urls(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    engine::Session* session = session_of(app.documents, tab->document_id);
    if (!session) return;
    if (app.synchronous_work) {
        add_found_links(app, engine::find_web_links(engine::web_link_job(*session)));
        return;
    }
    // A long document takes seconds: the text of its pages is read on a
    // worker, from a copy, while the document stays open for work.
    start_search(app, *session);
}

void poll_web_link_search(App& app) {
    WebLinkSearch& search = app.web_link_search;
    take_web_link_search(search);
    if (!search.finished) return;
    engine::Session* session = session_of(app.documents, search.finished->document);
    // Stopped, or its document closed: nothing is linked.
    if (!search.finished->outcome || !session) {
        search.finished.reset();
        return;
    }
    // An edit of the document still running, or waiting to, decides first.
    if (edit_of_document_pending(app.editing.running_edit, session->id)) return;
    if (session->edit_count != search.finished->edit_count) {
        // The addresses were found in a state the document has left: they
        // are looked for again in the document as it is now.
        start_search(app, *session);
        return;
    }
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab || tab->document_id != session->id) return;
    std::vector<engine::WebLinkCandidate> found = std::move(*search.finished->outcome);
    search.finished.reset();
    add_found_links(app, std::move(found));
}

void remove_links(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    engine::Session* session = session_of(app.documents, tab->document_id);
    const std::size_t count = session ? engine::session_links(*session).size() : 0;
    if (count == 0) {
        set_status_message(app.notice, "No links to remove", {});
        return;
    }
    if (apply_edit(edit_scope(app), engine::edits::RemoveAllLinks{}))
        count_notice(app, count, "Removed 1 link", "Removed {n} links");
}

}  // namespace ts::ui

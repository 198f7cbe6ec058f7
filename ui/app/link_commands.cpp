#include "ui/app/link_commands.hpp"

#include <string>

#include "engine/web_links.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/links/link_dialog.hpp"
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

}  // namespace

void create_links_from_urls(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    std::vector<engine::WebLinkCandidate> found =
        engine::detect_web_links(app.documents.engine, tab->document_id);
    if (found.empty()) {
        set_status_message(app.notice, "No unlinked web addresses were found in the text", {});
        return;
    }
    const std::size_t count = found.size();
    // New links look as a link made in the dialog starts out.
    const engine::edits::CreateLinks edit{std::move(found), LinkDialogState{}.appearance};
    if (apply_edit(app, edit)) count_notice(app, count, "Created 1 link", "Created {n} links");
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
    if (apply_edit(app, engine::edits::RemoveAllLinks{}))
        count_notice(app, count, "Removed 1 link", "Removed {n} links");
}

}  // namespace ts::ui

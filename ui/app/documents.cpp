/*
 * Opens an earlier revision of the active document as a document of its own, in a new tab at the
 * end that becomes the active one.
 */
#include "ui/app/documents.hpp"

#include "engine/save_session.hpp"
#include "ui/app/app.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void open_revision(App& app, std::uint64_t revision) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const auto opened =
        engine::open_revision_document(app.documents.engine, tab->document_id, revision);
    // A null session covers both failures, a refused opening and an id without a session; the
    // notice tells them apart by `opened`.
    const engine::Session* session = opened ? session_of(app.documents, *opened) : nullptr;
    if (!session) {
        set_status_message(app.notice, "Couldn't open revision {n}: {e}",
                           {{"n", std::to_string(revision)},
                            {"e", opened ? std::string("no such document") : opened.error()}});
        return;
    }
    app.documents.tabs.push_back(
        new_tab(*opened, session_pages(*session), app.documents.default_view));
    app.documents.active_tab = app.documents.tabs.size() - 1;
}

}  // namespace ts::ui

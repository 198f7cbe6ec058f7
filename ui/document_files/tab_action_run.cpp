/*
 * Carries out an action chosen on a tab: closing it, reopening the last closed one or revealing
 * its document. Close and reveal go by document id, while reopening works from the end of the
 * closed tabs' path list.
 */
#include "ui/document_files/tab_action_run.hpp"

#include <string>

#include "ui/canvas/documents.hpp"
#include "ui/chrome/tab_actions.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/files/document_opening.hpp"

namespace ts::ui {

namespace {

// The id is turned into a tab index only now; a document that no longer has a tab is ignored.
void close_document(const AreaScope& scope, DocumentId id) {
    // A changed document waits for the save prompt.
    if (const auto index = tab_of_document(scope.documents, id)) request_close_tab(scope, *index);
}

void reopen_closed(const AreaScope& scope) {
    Documents& documents = scope.documents;
    if (documents.closed_tabs.empty()) return;
    // A copy, because the list may shrink before the path is last used.
    const std::string path = documents.closed_tabs.back();
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        const engine::Session* session = tab_session(documents, i);
        if (session && session->file_path && *session->file_path == path) {
            // The file is already open, so its tab is shown instead of a second one and the entry
            // is used up.
            documents.active_tab = i;
            documents.closed_tabs.pop_back();
            return;
        }
    }
    const std::size_t before = documents.tabs.size();
    open_paths(scope, path);
    // A tab from the open worker comes later; the entry stays until then.
    if (documents.tabs.size() > before && !documents.closed_tabs.empty())
        documents.closed_tabs.pop_back();
}

}  // namespace

void run_tab_action(const AreaScope& scope, Chrome& chrome, const TabAction& action) {
    switch (action.kind) {
        case TabAction::Kind::Close:
            close_document(scope, action.document_id);
            break;
        case TabAction::Kind::ReopenClosed:
            reopen_closed(scope);
            break;
        case TabAction::Kind::Reveal:
            reveal_document(scope.documents, chrome, scope.notice, scope.shell, action.document_id);
            break;
    }
}

}  // namespace ts::ui

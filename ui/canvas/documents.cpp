/*
 * Resolves tab positions and document ids to the tabs and engine sessions held in a Documents
 * value. A tab is tied to its session by document_id alone, so tab_session checks the index and
 * then looks the id up through session_of. Lookups that fail give null, nullopt or a count of 0.
 */
#include "ui/canvas/documents.hpp"

namespace ts::ui {

DocumentTab* active_document_tab(Documents& documents) {
    // An index at or past the end counts as no active tab. The pointer refers into the tabs
    // vector, so adding or removing tabs can invalidate it.
    if (!documents.active_tab || *documents.active_tab >= documents.tabs.size()) return nullptr;
    return &documents.tabs[*documents.active_tab];
}

const DocumentTab* active_document_tab(const Documents& documents) {
    if (!documents.active_tab || *documents.active_tab >= documents.tabs.size()) return nullptr;
    return &documents.tabs[*documents.active_tab];
}

std::uint64_t active_page_count(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    return tab ? tab->pages.size() : 0;
}

engine::Session* session_of(Documents& documents, DocumentId id) {
    return engine::find_session(documents.engine, id);
}

const engine::Session* session_of(const Documents& documents, DocumentId id) {
    for (const engine::Session& session : documents.engine.sessions)
        if (session.id == id) return &session;
    return nullptr;
}

std::optional<std::size_t> tab_of_document(const Documents& documents, DocumentId id) {
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        if (documents.tabs[i].document_id == id) return i;
    }
    return std::nullopt;
}

const engine::Session* tab_session(const Documents& documents, std::size_t tab_index) {
    if (tab_index >= documents.tabs.size()) return nullptr;
    return session_of(documents, documents.tabs[tab_index].document_id);
}

}  // namespace ts::ui

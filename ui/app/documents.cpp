#include "ui/app/documents.hpp"

#include "ui/app/app.hpp"

namespace ts::ui {

engine::Session* session_of(App& app, DocumentId id) {
    return engine::find_session(app.engine, id);
}

const engine::Session* session_of(const App& app, DocumentId id) {
    for (const engine::Session& session : app.engine.sessions)
        if (session.id == id) return &session;
    return nullptr;
}

std::optional<std::size_t> tab_of_document(const App& app, DocumentId id) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (app.tabs[i].document_id == id) return i;
    }
    return std::nullopt;
}

const engine::Session* tab_session(const App& app, std::size_t tab_index) {
    if (tab_index >= app.tabs.size()) return nullptr;
    return session_of(app, app.tabs[tab_index].document_id);
}

}  // namespace ts::ui

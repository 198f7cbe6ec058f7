#pragma once
// Test support: tabs on real documents opened through the engine as a file
// would be, and an App with one tab on a one-page text document.
#include "engine/engine.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui::testing {

// Opens `document` through the engine as a file would be and adds a tab
// showing it (not made the active one); the document's id.
inline engine::DocumentId add_tab_of(App& app, const cos::SharedBytes& document) {
    const engine::DocumentId id = engine::testing::open_in(app.documents.engine, document);
    const engine::Session* session = engine::find_session(app.documents.engine, id);
    app.documents.tabs.push_back(
        new_tab(id, session ? session_pages(*session) : std::vector<PageInfo>{},
                app.documents.default_view));
    return id;
}

// Opens the one-page text document in a new tab, made the active one.
inline void open_one_text_page(App& app) {
    add_tab_of(app, engine::testing::shared(engine::testing::text_pages(1)));
    app.documents.active_tab = app.documents.tabs.size() - 1;
}

struct OnePageApp {
    App app = default_app();

    OnePageApp() { open_one_text_page(app); }

    engine::Session& session() {
        return *session_of(app.documents, app.documents.tabs[0].document_id);
    }
};

}  // namespace ts::ui::testing

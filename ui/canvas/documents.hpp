#pragma once
// The documents and their tabs: the engine that holds the documents, the
// tabs in order with the active one, what a new tab's view starts from, and
// the closing of tabs and of the window.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/view_state.hpp"
#include "ui/settings/session_record.hpp"

namespace ts::ui {

struct Documents {
    engine::Engine engine;
    std::vector<DocumentTab> tabs;
    std::optional<std::size_t> active_tab;
    ViewDefaults default_view;
    std::vector<std::string> closed_tabs;        // oldest first
    LastSession last_session;                    // to reopen at start
    std::optional<LastSession> closing_session;  // captured when a close began
    bool closing = false;
    bool quit_confirmed = false;
    std::shared_ptr<std::atomic<bool>> unsaved_flag = std::make_shared<std::atomic<bool>>(false);
    // The Home page and the Combine files tool are tab positions too.
    bool home_tab_open = false;
    bool combine_tab_open = false;
    bool combine_tab_selected = false;
    // A new document's wish for full screen.
    std::optional<DocumentId> full_screen_request;
};

// The active document tab, when `active_tab` names one.
DocumentTab* active_document_tab(Documents& documents);
const DocumentTab* active_document_tab(const Documents& documents);
// The active tab's page count; 0 without one.
std::uint64_t active_page_count(const Documents& documents);

engine::Session* session_of(Documents& documents, DocumentId id);
const engine::Session* session_of(const Documents& documents, DocumentId id);

// The first tab showing the document.
std::optional<std::size_t> tab_of_document(const Documents& documents, DocumentId id);

// The document of the tab, or null.
const engine::Session* tab_session(const Documents& documents, std::size_t tab_index);

}  // namespace ts::ui

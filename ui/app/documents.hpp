#pragma once
// The App's documents: the engine session behind a tab, and its tab.
#include <cstdint>
#include <optional>

#include "engine/engine.hpp"
#include "ui/canvas/document_tab.hpp"

namespace ts::ui {

struct App;

engine::Session* session_of(App& app, DocumentId id);
const engine::Session* session_of(const App& app, DocumentId id);

// The first tab showing the document.
std::optional<std::size_t> tab_of_document(const App& app, DocumentId id);

// The document of the tab, or null.
const engine::Session* tab_session(const App& app, std::size_t tab_index);

// Opens revision `revision` (from 1) of the active document in a new tab.
void open_revision(App& app, std::uint64_t revision);

}  // namespace ts::ui

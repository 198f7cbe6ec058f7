#pragma once
// Copying from documents: whether a document's security settings allow it,
// and the Copy of the selected text.
#include <cstddef>

#include "ui/canvas/document_tab.hpp"

namespace ts::ui {

struct App;

// True when copying is allowed; otherwise sets the notice and answers false.
bool check_copy_allowed(App& app, DocumentId id);

// Puts the tab's selected text on the clipboard; true when it did.
bool copy_selected_text(App& app, std::size_t tab_index);

}  // namespace ts::ui

#pragma once
// The Copy of the selected text.
#include <cstddef>

#include "ui/canvas/document_tab.hpp"

namespace ts::ui {

struct App;

// Puts the tab's selected text on the clipboard; true when it did.
bool copy_selected_text(App& app, std::size_t tab_index);

}  // namespace ts::ui

#pragma once
// The Copy of the selected text, or of the selected image.
#include <cstddef>

#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

struct App;

// Puts the tab's selected text on the clipboard; true when it did.
bool copy_selected_text(App& app, std::size_t tab_index);
// The Copy of the active tab: its selected text; with no text selected, its
// selected image as a file. True when either was taken.
bool copy_text_or_image(App& app);

}  // namespace ts::ui

#pragma once
// The Copy of the selected text, or of the selected image.
#include <cstddef>

#include "ui/canvas/tab_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct Snapshots;

// Puts the tab's selected text on the clipboard; true when it did.
bool copy_selected_text(const AreaScope& scope, std::size_t tab_index);
// The Copy of the active tab: its selected text; with no text selected, its
// selected image as a file. True when either was taken.
bool copy_text_or_image(const AreaScope& scope, const Snapshots& snapshots);
// Whether the edit tool holds an image selected on the active tab: Copy
// takes it.
bool edit_image_selected(const Documents& documents);

}  // namespace ts::ui

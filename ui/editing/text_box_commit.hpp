#pragma once
// Finishing the text box open in a tab: the check of its text, its one
// edit through apply_edit, and the box kept open when it can't be written.
#include <cstddef>

#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

// Commits the open box of the tab (made the active one); true when the
// tab has no box open afterwards. A text the PDF text fonts can't draw
// goes to the box's page with the notice; a box changed under the draft
// and a refused edit keep the draft open.
bool commit_text_box(const EditScope& scope, std::size_t tab_index);

}  // namespace ts::ui

#pragma once
// The order of the window's tabs: stepping through them, as the tab commands
// do, and moving one, as dragging it in the tab strip does.
#include <cstddef>

namespace ts::ui {

struct Documents;

// Selects the neighbouring tab: the document tabs, then the Combine tab while
// it is open, then the Home page when open as a tab. Wraps around at both ends.
void cycle_tab(Documents& documents, bool forward);

// Moves a document tab to another place in the row; the active document
// stays active.
void move_tab(Documents& documents, std::size_t from, std::size_t to);

}  // namespace ts::ui

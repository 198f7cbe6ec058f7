#pragma once
// The page area's context menu: the entries of the link it was opened on
// and of the comment selected on the page it was opened on, Copy and the
// markup submenu for the text selection, and in Prepare Form mode the
// submenus that align, distribute and size the selected field widgets by the
// primary one, "Duplicate…" and "Delete selected fields".
#include <string_view>

namespace ts::ui {

struct PagePaintInputs;

inline constexpr std::string_view kMarkupSubmenu = "Mark as comment";
inline constexpr std::string_view kAlignSubmenu = "Align";
inline constexpr std::string_view kDistributeSubmenu = "Distribute";
inline constexpr std::string_view kSameSizeSubmenu = "Set Fields to Same Size";

// Drawn while the menu is open. "Copy" asks the document view to copy (it
// checks the document's permission); the markups need a selection and
// comment editing; the arrangements need changes allowed and at least two
// selected widgets (three to distribute); duplicating and deleting a
// primary widget.
void page_context_menu(PagePaintInputs& in);

}  // namespace ts::ui

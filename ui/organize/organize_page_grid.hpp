#pragma once
// The page grid (the Organize Pages view): every page of the tab as a card
// with its thumbnail, label, selection check and rotate and delete buttons,
// laid out in rows at the grid's zoom. Clicks select pages, cards dragged
// to a gap wait as a Move pages edit, and the card menus and buttons leave
// their requests in the tab; the document itself is never changed here.
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

struct PageGridInputs {
    DocumentTab& tab;
    bool can_edit = false;  // the document's pages may be changed
};

// Draws the grid over the area left at the cursor. A zoom asked for since
// the last frame is taken first; the card the tab aims at is scrolled into
// view once. Thumbnails are asked for the cards in view only.
void show_page_grid(const PageGridInputs& in);

}  // namespace ts::ui

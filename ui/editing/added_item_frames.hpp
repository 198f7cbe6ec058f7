#pragma once
// The frames of the text boxes and pictures this program added to a page
// while the add-text or edit tool is active: the selected item's frame and
// corner handles following a move or resize live, and a thinner frame on
// the item under the pointer.
#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/editing/added_text_state.hpp"

namespace ts::ui {

// The item's screen rectangle `r` after a drag by `delta`: moved, or grown
// by the dragged corner's sides (a picture keeps its proportions and at
// least 5 % of its size).
ViewRect dragged_item_screen_rect(const ViewRect& r, bool picture, const ItemDrag& drag,
                                  ViewPoint delta);

// The page step painting the frames; does nothing with other tools.
void added_item_frames(PageStepContext& step);

}  // namespace ts::ui

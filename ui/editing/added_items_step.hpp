#pragma once
// The pointer over the text boxes and pictures this program added to a
// page, with the add-text or edit tool: which corner handle of the selected
// item it is on, the cursor it shows (text over empty space with the
// add-text tool, move over an item, a diagonal resize over a handle), the
// move or resize of an item by a drag, ending in the tab's pending edit,
// the selection a click makes (a picture) or clears (empty space), and the
// pointer kept from the steps after it. Clicks that open or finish a box,
// selecting it, are carried out after the pages are painted
// (added_text_overlay).
#include <optional>
#include <utility>

#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// The corner of `r` within 6 points of `p`, as (left side, top side) flags,
// trying top left, top right, bottom left and bottom right in that order.
std::optional<std::pair<bool, bool>> item_handle_at(const ViewRect& r, ViewPoint p);

void added_items_step(PageStepContext& step);

}  // namespace ts::ui

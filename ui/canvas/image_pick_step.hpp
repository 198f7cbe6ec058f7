#pragma once
// The select tool's image pick: a click picks the topmost picture placed
// under the pointer and frames it until a drag, a double click, a click
// beside it or any edit of the document.
#include <array>
#include <cstdint>

#include "ui/canvas/page_steps.hpp"

namespace ts::ui {

// The page step; the document is read through the comment layer's session
// (none: nothing is picked).
void image_pick_step(PageStepContext& step);

}  // namespace ts::ui

#pragma once
// Prepare Form on each painted page: selecting widgets (click, Shift or
// Ctrl click, right click, rubber band), moving the primary widget,
// resizing it by a corner handle, and creating a field with the form tool
// by a click (default size) or a drag. What a gesture makes goes to the
// tab's pending edit.
#include "ui/canvas/page_steps.hpp"

namespace ts::ui {

// Shift, Ctrl or the command key is held: a click adds to the selection.
bool multi_select_modifier_held();

// The page step; does nothing outside Prepare Form mode.
void prepare_form_gestures(PageStepContext& step);

}  // namespace ts::ui

#pragma once
// The pointer over a page while a Fill & Sign tool is chosen: a text
// cursor for the text tool, a crosshair for the others, where a click
// would place an item.
#include "ui/canvas/page_steps.hpp"

namespace ts::ui {

void fill_sign_cursor_step(PageStepContext& step);

}  // namespace ts::ui

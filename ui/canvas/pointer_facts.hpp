#pragma once
// The pointer events of one frame as the page tools read them.
#include "ui/canvas/page_tool_state.hpp"

namespace ts::ui {

// Reads this frame's facts once (later calls in the frame return the same)
// for the page area covering `area` on the screen. Call inside the page
// area's window.
const PointerFacts& pointer_facts(PageToolState& state, const ViewRect& area);

}  // namespace ts::ui

#pragma once
// The links tool on the pages: a click selects a link, a second click on it
// within half a second (or a double click) opens its properties, a
// secondary click opens its menu, and a drag draws the area of a new link.
// With the select tool a secondary click on a link opens the same menu.
// What the gestures ask for is left in the tab's link tool state.
#include "ui/canvas/page_steps.hpp"

namespace ts::ui {

inline constexpr double kLinkDoubleClickTime = 0.5;  // seconds between the two clicks
inline constexpr float kMinLinkSide = 4.0f;          // screen points

// The page step.
void links_tool_step(PageStepContext& step);

}  // namespace ts::ui

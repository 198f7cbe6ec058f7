#pragma once
// The measure tool on each painted page: clicks become vertices of the
// tab's measurement, the pointer (snapped to the drawing, Shift keeping
// 45-degree steps) gives the live value, keys finish, undo a vertex or
// cancel, and the vertices are drawn over the page.
#include "ui/canvas/page_steps.hpp"

namespace ts::ui {

inline constexpr float kMeasureCloseReach = 6.0f;  // screen points around the first vertex
inline constexpr double kSameVertex = 0.000001;    // user units

void measure_step(PageStepContext& step);

}  // namespace ts::ui

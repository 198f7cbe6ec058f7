#pragma once
// The framed floating area of the document view that holds the tool bar.
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

struct App;

inline constexpr float kQuickBarInset = 14.0f;

// Shows the tool bar 14 points right of and below the view area's top-left
// corner, except in Read mode.
void quick_bar(App& app, const ViewRect& view_area);

}  // namespace ts::ui

#pragma once
// The framed floating area of the document view that holds the tool bar.
#include <functional>

#include "ui/canvas/view_geometry.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct Workspace;

inline constexpr float kQuickBarInset = 14.0f;

// Shows the tool bar, drawn by `tools`, 14 points right of and below the
// view area's top-left corner, except in Read mode.
void quick_bar(const Workspace& workspace, const ViewRect& view_area,
               const std::function<void(const ThemePalette&)>& tools);

}  // namespace ts::ui

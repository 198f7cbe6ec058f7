#pragma once
// The View menu's commands: the palette, full screen, Read mode, the tab
// and page steps, the side panels, the page layouts, the fits and the view
// history; over the chrome's record.
#include <span>

#include "ui/chrome/chrome_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<Chrome>> view_commands();

}  // namespace ts::ui

#pragma once
// What the tab strip asks of the program: the Open button, the frame's tab
// action and the right-end group of buttons, whose theme button is this
// folder's.
#include <optional>
#include <string>

#include "ui/chrome/chrome_state.hpp"
#include "ui/chrome/tab_strip.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// The command a click in the right-end group chose is left in `chosen`, for
// the caller to run once the strip is drawn.
TabStripCalls tab_strip_calls(const AreaScope& scope, Chrome& chrome, ShellContext& context,
                              std::optional<std::string>& chosen);

}  // namespace ts::ui

#pragma once
// The records of the program the accessibility checker's commands and the
// checker panel's actions work on.
#include "ui/a11y_ui/checker_commands.hpp"

namespace ts::ui {

struct App;

AccessibilityScope accessibility_scope(App& app);

}  // namespace ts::ui

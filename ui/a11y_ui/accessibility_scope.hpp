#pragma once
// The records of the program the accessibility checker's commands and the
// checker panel's actions work on, gathered from the scope and the panels'
// records of the checker and of the Tags panel.
#include "ui/a11y_ui/checker_commands.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

AccessibilityScope accessibility_scope(TagsPanelState& tags, AccessibilityState& accessibility,
                                       const AreaScope& scope);

}  // namespace ts::ui

#pragma once
// The Accessibility Checker Options dialog in the program: its body over the
// checker's choices, and the check "Start Checking" starts once it closed.
#include <span>

#include "ui/a11y_ui/checker_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct TagsPanelState;

// The records the dialog and the check it starts work on.
struct CheckerRecords {
    TagsPanelState& tags;
    AccessibilityState& accessibility;
};

std::span<const DialogEntry<CheckerRecords>> accessibility_options_dialogs();

}  // namespace ts::ui

#pragma once
// The Accessibility tool's commands: the full check (through its options
// when the user asked to see them first), the check for untagged content,
// the report, automatic tagging, the reading options, alternate text,
// tagging form fields and the Tags panel.
#include <span>

#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct AccessibilityState;
struct TagsPanelState;

// The panels' records of the checker and of the Tags panel, which the
// checker's commands work on.
struct AccessibilityRecords {
    TagsPanelState& tags;
    AccessibilityState& accessibility;
};

std::span<const AreaCommand<AccessibilityRecords>> accessibility_commands();

}  // namespace ts::ui

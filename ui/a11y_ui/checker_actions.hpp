#pragma once
// What the checker panel's host does with the panel's action, after the side
// panel is drawn: a rule's fix, skipping a rule, checking again, the report,
// the options dialog, a finding's page or its tag in the Tags panel. Also
// "Start Checking" of the options dialog, which forgets the document's
// skipped rules first.
#include "ui/a11y_ui/checker_commands.hpp"
#include "ui/a11y_ui/checker_state.hpp"

namespace ts::ui {

void carry_out_accessibility_action(const AccessibilityScope& scope,
                                    const AccessibilityPanelAction& action);

void start_checking(const AccessibilityScope& scope);

}  // namespace ts::ui

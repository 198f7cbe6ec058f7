#pragma once
// The Accessibility tab of the side panel: while the active document is
// being checked, that it is; else the last check's result for it (a
// summary, a comparison with the check before, the 32 rules by category
// with their explanations and findings) and each rule's menu. It never
// changes the document: a click becomes one action that the host carries
// out after the panel is drawn.
#include <optional>
#include <string>
#include <vector>

#include "a11y/checker_findings.hpp"
#include "ui/a11y_ui/checker_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

std::optional<AccessibilityPanelAction> show_accessibility_panel(const ThemePalette& palette,
                                                                 AccessibilityPanelState& state,
                                                                 engine::DocumentId document,
                                                                 bool checking);

// The findings of one rule, each a label that goes to its tag or page.
void show_checker_results(const a11y::RuleResult& result, const ThemePalette& palette,
                          std::optional<AccessibilityPanelAction>& action);

// The body of a rule label's context menu.
void accessibility_rule_menu(const a11y::RuleResult& result,
                             std::optional<AccessibilityPanelAction>& action,
                             std::uint8_t& explained_rule);

// "1 issue", "{n} issues", "Needs manual check: n", "Skipped: n" or
// "No issues found", counting rules, not findings.
std::string checker_summary_text(const std::vector<a11y::RuleResult>& results);
// The category's name, with "(1 issue)" or "({n} issues)" after it.
std::string category_header_text(const std::vector<a11y::RuleResult>& results,
                                 std::uint8_t category);
// The four status lines and a line per rule whose status or number of
// findings changed between the two checks.
std::vector<std::string> comparison_lines(const std::vector<a11y::RuleResult>& previous,
                                          const std::vector<a11y::RuleResult>& results);
// "Fix" is offered for the language, title and tab-order rules when failed.
bool rule_can_be_fixed(const a11y::RuleResult& result);

}  // namespace ts::ui

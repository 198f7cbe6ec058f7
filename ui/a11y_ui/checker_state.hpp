#pragma once
// What the accessibility checker keeps in the program between frames: the
// options the user chose for the full check, the last results and the one
// before them, what the checker panel shows open, and the rules the user
// skipped per document, and the check running on its worker. None of it is
// saved with the settings.
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "a11y/checker_findings.hpp"
#include "a11y/checker_rules.hpp"
#include "a11y/checker_run.hpp"
#include "cos/geometry.hpp"
#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "ui/a11y_ui/checker_run.hpp"

namespace ts::ui {

// The Accessibility Checker Options dialog's choices, in force until the
// program ends (Cancel keeps them too).
struct CheckerChoices {
    std::set<std::uint8_t> checker_rules = a11y::default_checker_rules().rules;
    std::uint8_t checker_category = 0;    // the category the dialog lists
    std::uint64_t checker_from_page = 1;  // 1-based
    std::uint64_t checker_to_page = 1;
    bool checker_all_pages = true;
    bool checker_create_report = false;  // write the report after a full check
    bool checker_show_options = true;    // a11y.check opens the dialog first
};

inline constexpr std::uint8_t kNoExplainedRule = a11y::kCheckerRuleCount;

struct AccessibilityPanelState {
    engine::DocumentId result_document = 0;
    std::optional<std::vector<a11y::RuleResult>> results;
    engine::DocumentId previous_document = 0;
    // Kept only across two full checks of one document with equal options.
    std::optional<std::vector<a11y::RuleResult>> previous_results;
    std::optional<a11y::CheckerOptions> result_options;
    // Not keyed by document: they last as long as the program.
    std::set<std::uint8_t> collapsed_categories;
    std::set<std::uint8_t> expanded_rules;
    std::uint8_t explained_rule = kNoExplainedRule;
};

// (document, rule): the rules a user skipped, honoured by later full checks.
using SkippedCheckerRules = std::set<std::pair<engine::DocumentId, std::uint8_t>>;

struct AccessibilityState {
    AccessibilityPanelState panel;
    CheckerChoices choices;
    SkippedCheckerRules skipped_checker_rules;
    std::optional<AccessibilityCheck> check;            // while a check runs
    std::vector<AccessibilityCheckRun> dropped_checks;  // replaced, not yet ended
    AccessibilityCheckBody check_body = a11y::run_accessibility_checker;
    bool start_confirmed = false;  // "Start Checking" of the options, in the frame it is clicked
};

// What a click in the checker panel asks its host for, at most one a frame.
namespace checker_action {
struct RevealTag {
    std::optional<std::uint64_t> page;
    std::optional<cos::Rect> area;
    cos::Reference tag;
    friend bool operator==(const RevealTag&, const RevealTag&) = default;
};
struct Fix {
    std::uint8_t rule = 0;
    friend bool operator==(const Fix&, const Fix&) = default;
};
struct SkipRule {
    std::uint8_t rule = 0;
    friend bool operator==(const SkipRule&, const SkipRule&) = default;
};
struct CheckAgain {
    friend bool operator==(const CheckAgain&, const CheckAgain&) = default;
};
struct ShowReport {
    friend bool operator==(const ShowReport&, const ShowReport&) = default;
};
struct OpenOptions {
    friend bool operator==(const OpenOptions&, const OpenOptions&) = default;
};
struct GoToPage {
    std::uint64_t page = 0;
    std::optional<cos::Rect> area;
    friend bool operator==(const GoToPage&, const GoToPage&) = default;
};
}  // namespace checker_action

using AccessibilityPanelAction =
    std::variant<checker_action::RevealTag, checker_action::Fix, checker_action::SkipRule,
                 checker_action::CheckAgain, checker_action::ShowReport,
                 checker_action::OpenOptions, checker_action::GoToPage>;

}  // namespace ts::ui

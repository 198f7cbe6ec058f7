#pragma once
// The accessibility checker's commands: the full check with the chosen
// options, the check for untagged content, the HTML report written into a
// folder the user picks, and the page jump a finding makes. The checker
// runs on a worker, over a copy of the document: a check's results come in
// a later frame, and only for the document and edit it checked.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "a11y/checker_findings.hpp"
#include "a11y/checker_rules.hpp"
#include "cos/geometry.hpp"
#include "ui/a11y_ui/checker_state.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

struct FileTransfers;
struct Requests;
struct TagsPanelState;

// What the commands and the panel's actions read and change.
struct AccessibilityScope {
    EditScope edits;  // the documents, the side panel, the notice, the shell
    FileTransfers& transfers;
    Requests& requests;
    TagsPanelState& tags;
    AccessibilityState& accessibility;
};

void run_accessibility_check(const AccessibilityScope& scope);
void find_untagged_content(const AccessibilityScope& scope);
// Without results for the active document, or while they are being checked,
// the report is written once they come.
void open_accessibility_report(const AccessibilityScope& scope);

// Whether a check of the document is running.
bool accessibility_checking(const AccessibilityState& accessibility, engine::DocumentId document);
// Once a frame: takes in the check that has ended. A closed document's
// results are dropped, a document changed meanwhile is checked again, and a
// failed check leaves its notice and the stored results as they were.
void take_accessibility_check(const AccessibilityScope& scope);

// The pages the options name: none for every page, else the 0-based range
// brought within 1 <= from <= to <= max(page count, 1), 0 counting as 1.
std::optional<std::vector<std::uint64_t>> checker_pages(const CheckerChoices& choices,
                                                        std::uint64_t page_count);

// Equal page choices and equal rule sets.
bool same_checker_options(const a11y::CheckerOptions& a, const a11y::CheckerOptions& b);

// The check's notice from the counts of failed, manual and skipped rules.
std::string checker_notice(const std::vector<a11y::RuleResult>& results);

// "{stem} Accessibility Report.html", the stem losing every trailing
// ".pdf" and then every trailing ".PDF".
std::string accessibility_report_name(std::string_view file_name);

// Goes to the page (capped at the last) recording the page left in the
// back history, and shows and flashes the area (page space) when one is
// given.
void go_to_page_recorded(std::vector<DocumentTab>& tabs, std::size_t tab, std::uint64_t page,
                         const std::optional<cos::Rect>& area);

}  // namespace ts::ui

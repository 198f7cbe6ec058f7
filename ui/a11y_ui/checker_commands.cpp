/*
 * Runs accessibility checks on a worker and brings their results into the panel, the notice and
 * the report. A command finds the active document and start_check launches a run, keeping it in
 * the shared AccessibilityState with the session's edit count. take_accessibility_check, called
 * from the frames, later picks up the ended run, starts it again if the edit count has moved on,
 * and otherwise hands the results to the full or the untagged display. At most one check is
 * current; a replaced one is set aside until it ends. A wanted report is carried as a flag on the
 * check, so it is written only after its results are stored.
 */
#include "ui/a11y_ui/checker_commands.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "a11y/checker_report.hpp"
#include "a11y/checker_run.hpp"
#include "base/log.hpp"
#include "engine/clock.hpp"
#include "ui/canvas/destination.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_marks.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/editing/editing_state.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/files/result_files.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The three "is tagged" rules: page content, annotations, form fields.
const std::set<std::uint8_t> kUntaggedRules{8, 9, 17};

// Both pointers are borrowed from the open documents and null without an active tab. The session
// is looked up by the tab's document and tested separately by the callers.
struct CheckedDocument {
    DocumentTab* tab = nullptr;
    engine::Session* session = nullptr;
};

CheckedDocument checked_document(const AccessibilityScope& scope) {
    DocumentTab* tab = active_document_tab(scope.edits.documents);
    if (!tab) return {};
    return {tab, session_of(scope.edits.documents, tab->document_id)};
}

// This counts rules, not findings: one failed rule with 40 findings adds 1.
std::uint64_t count_status(const std::vector<a11y::RuleResult>& results, a11y::RuleStatus status) {
    return static_cast<std::uint64_t>(std::ranges::count_if(
        results, [status](const a11y::RuleResult& r) { return r.status == status; }));
}

void show_accessibility_tab(Workspace& workspace) {
    show_side_panel(workspace, static_cast<std::uint8_t>(SidePanel::Accessibility));
}

// The report writer is handed this as its translation function. It returns an owned string, so the
// text does not depend on how long the translation table keeps it.
std::string checker_tr(std::string_view english) { return std::string(tr(english)); }

// The suffix must not be empty, because each pass has to shorten the text for the loop to end.
// "Report.pdf.pdf" loses ".pdf" twice and gives "Report"; the comparison is case-sensitive.
std::string strip_every(std::string text, std::string_view suffix) {
    while (text.size() >= suffix.size() && text.ends_with(suffix))
        text.resize(text.size() - suffix.size());
    return text;
}

void refuse_unreadable(NoticeState& notice) {
    set_notice(notice, "This document can't be checked: it couldn't be read for editing");
}

// A check no longer wanted cannot be stopped midway: it ends unseen.
void drop_check(AccessibilityState& accessibility) {
    // The run moves to the dropped list, where it stays owned until take_accessibility_check finds
    // that it has ended. Only then is the emptied check cleared.
    if (accessibility.check)
        accessibility.dropped_checks.push_back(std::move(accessibility.check->run));
    accessibility.check.reset();
}

// Starts checking the session as it is now, in place of any check running;
// its results come in a later frame (take_accessibility_check). A report
// that waited for a check of this document waits for this one. Without an
// editable document, the notice; the stored results stay as they were.
void start_check(const AccessibilityScope& scope, const engine::Session& session,
                 AccessibilityCheckKind kind, a11y::CheckerOptions options, bool report_after) {
    // This test comes before anything is changed, so a refused command also leaves a check already
    // running in place.
    if (!session.document) {
        refuse_unreadable(scope.edits.notice);
        return;
    }
    AccessibilityState& accessibility = scope.accessibility;
    const std::optional<AccessibilityCheck>& running = accessibility.check;
    // The running check has to be read before drop_check clears it. Otherwise a second check
    // command would lose a report the user had already asked for. A report waiting for another
    // document is not taken over.
    report_after |= running && running->document == session.id && running->report_after;
    drop_check(accessibility);
    AccessibilityCheckRun run =
        start_accessibility_check(accessibility.check_body, *session.document, options,
                                  repaint_from_worker(scope.edits.shell));
    // The edit count stored here is what take_accessibility_check compares later to tell whether
    // the results still describe the document.
    accessibility.check.emplace(session.id, session.edit_count, kind, std::move(options),
                                report_after, std::move(run));
    show_accessibility_tab(scope.edits.workspace);
}

void start_full_check(const AccessibilityScope& scope, const engine::Session& session,
                      bool report_after) {
    const CheckerChoices& choices = scope.accessibility.choices;
    a11y::CheckerOptions options;
    // The page range is resolved now, against the present page count, and kept as page numbers. If
    // the check has to be repeated after an edit, it uses these same pages and does not read the
    // choices again.
    options.pages = checker_pages(choices, session.structure.inspected.pages.size());
    options.rules = choices.checker_rules;
    start_check(scope, session, AccessibilityCheckKind::Full, std::move(options), report_after);
}

// The report of the stored results of the session's document.
void write_report(const AccessibilityScope& scope, const engine::Session& session) {
    // The results must be present and belong to this session, since they are dereferenced below
    // without a test. Callers make sure of both. Whatever was stored last is written, from a full
    // or an untagged check.
    const AccessibilityPanelState& panel = scope.accessibility.panel;
    const engine::LocalDate today = engine::today_local_date(scope.edits.documents.engine);
    const a11y::ReportHeading heading{
        session.file_name, fmt::format("{:04}-{:02}-{:02}", today.year, today.month, today.day),
        std::string(current_language().code)};
    const std::string html =
        a11y::write_accessibility_report(a11y::CheckerReport{*panel.results}, heading, checker_tr);
    // The bytes are shared and constant because the save goes on after this function has returned
    // and its html string is gone.
    auto bytes = std::make_shared<const cos::Bytes>(html.begin(), html.end());
    save_files_to_folder(scope.transfers, scope.edits.notice, scope.edits.shell,
                         {ResultFile{accessibility_report_name(session.file_name), bytes}},
                         std::string(tr("Save the accessibility report")));
}

void show_full_check(const AccessibilityScope& scope, const engine::Session& session,
                     a11y::CheckerOptions options, std::vector<a11y::RuleResult> results) {
    // The worker knows nothing of the user's skips, so they are laid over its results here, before
    // the results are stored, counted or reported. The key is the document and the rule together,
    // so skipping rule 8 in one document leaves rule 8 of another alone.
    for (a11y::RuleResult& result : results) {
        if (!scope.accessibility.skipped_checker_rules.contains({session.id, result.rule}))
            continue;
        result.status = a11y::RuleStatus::Skipped;
        result.findings.clear();
    }
    AccessibilityPanelState& panel = scope.accessibility.panel;
    // This must be worked out while the panel still holds the old results and options, because the
    // lines below overwrite them. A comparison makes sense only for the same document, pages and
    // rules; a first check has nothing to compare with.
    const bool comparable = panel.result_options &&
                            same_checker_options(*panel.result_options, options) && panel.results &&
                            panel.result_document == session.id;
    if (comparable)
        panel.previous_results = std::move(panel.results);
    else
        panel.previous_results.reset();
    panel.previous_document = session.id;
    panel.result_options = std::move(options);
    panel.result_document = session.id;
    panel.results = std::move(results);
    show_accessibility_tab(scope.edits.workspace);
    // The counts are read from the panel, since the results parameter has been moved from by now.
    base::logf(base::LogLevel::debug, "tessolan::a11y",
               "checked {}: {} rules failed, {} need a manual check, {} skipped", session.file_name,
               count_status(*panel.results, a11y::RuleStatus::Failed),
               count_status(*panel.results, a11y::RuleStatus::NeedsManualCheck),
               count_status(*panel.results, a11y::RuleStatus::Skipped));
    set_notice_text(scope.edits.notice, checker_notice(*panel.results));
}

void show_untagged_content(const AccessibilityScope& scope, const engine::Session& session,
                           a11y::CheckerOptions options, std::vector<a11y::RuleResult> results) {
    AccessibilityPanelState& panel = scope.accessibility.panel;
    // The count is taken before the move below empties the results.
    const std::uint64_t failed = count_status(results, a11y::RuleStatus::Failed);
    panel.previous_results.reset();
    // Storing this check's own options also means that a later full check with other pages or
    // rules won't treat these results as its predecessor.
    panel.result_options = std::move(options);
    panel.result_document = session.id;
    panel.results = std::move(results);
    show_accessibility_tab(scope.edits.workspace);
    // The number shown is that of failed rules: two pages with untagged content both fall under
    // rule 8 and are announced as 1.
    if (failed > 0)
        set_notice_text(scope.edits.notice,
                        fill_placeholders(tr("Found {n} untagged content problems."),
                                          {{"n", std::to_string(failed)}}));
    else
        set_notice(scope.edits.notice, "No untagged content was found.");
}

}  // namespace

std::optional<std::vector<std::uint64_t>> checker_pages(const CheckerChoices& choices,
                                                        std::uint64_t page_count) {
    if (choices.checker_all_pages) return std::nullopt;
    // A document without pages counts as one page, so the clamps below always get a valid range.
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    // The end is clamped first and then limits the start, so the range is never empty. From 5 to 3
    // in 5 pages gives last = 3 and first = 3, hence page index 2. From 2 to 9 in 3 pages gives
    // indices 1 and 2.
    const std::uint64_t last = std::clamp<std::uint64_t>(choices.checker_to_page, 1, n);
    const std::uint64_t first = std::clamp<std::uint64_t>(choices.checker_from_page, 1, last);
    std::vector<std::uint64_t> pages;
    for (std::uint64_t page = first; page <= last; ++page) pages.push_back(page - 1);
    return pages;
}

bool same_checker_options(const a11y::CheckerOptions& a, const a11y::CheckerOptions& b) {
    // Pages compare as stored: "every page" is an empty optional and differs from a range that
    // happens to list all pages.
    return a.pages == b.pages && a.rules == b.rules;
}

std::string checker_notice(const std::vector<a11y::RuleResult>& results) {
    const std::uint64_t failed = count_status(results, a11y::RuleStatus::Failed);
    const std::uint64_t manual = count_status(results, a11y::RuleStatus::NeedsManualCheck);
    const std::uint64_t skipped = count_status(results, a11y::RuleStatus::Skipped);
    // The order of the tests is the priority: any failed rule hides the manual and skipped counts,
    // and a manual rule hides the skipped ones. The singular has its own sentence, as the other
    // text is worded for several.
    if (failed == 1)
        return checker_tr(
            "The checker found 1 problem which may prevent the document from being fully "
            "accessible.");
    if (failed > 1)
        return fill_placeholders(tr("The checker found {n} problems which may prevent the "
                                    "document from being fully accessible."),
                                 {{"n", std::to_string(failed)}});
    if (manual > 0) return fmt::format("{}: {}", tr("Needs manual check"), manual);
    if (skipped > 0) return fmt::format("{}: {}", tr("Skipped"), skipped);
    return checker_tr("The checker found no problems in this document.");
}

std::string accessibility_report_name(std::string_view file_name) {
    // The inner call runs first, so the order matters: "a.PDF.pdf" becomes "a.PDF" and then "a",
    // while "x.pdf.PDF" loses only ".PDF" and stays "x.pdf".
    const std::string stem = strip_every(strip_every(std::string(file_name), ".pdf"), ".PDF");
    return stem + " Accessibility Report.html";
}

void run_accessibility_check(const AccessibilityScope& scope) {
    const CheckedDocument checked = checked_document(scope);
    if (!checked.session) return;
    start_full_check(scope, *checked.session, false);
}

void find_untagged_content(const AccessibilityScope& scope) {
    const CheckedDocument checked = checked_document(scope);
    if (!checked.session) return;
    a11y::CheckerOptions options;
    // Only the rules are set, so the user's page range and rule choices play no part in this
    // check.
    options.rules = kUntaggedRules;
    start_check(scope, *checked.session, AccessibilityCheckKind::Untagged, std::move(options),
                false);
}

void open_accessibility_report(const AccessibilityScope& scope) {
    const CheckedDocument checked = checked_document(scope);
    if (!checked.tab) return;
    AccessibilityState& accessibility = scope.accessibility;
    // The results on their way are those of the document as it is now.
    if (accessibility.check && accessibility.check->document == checked.tab->document_id) {
        // Nothing new is started. The flag travels with the running check, even through a repeat
        // after an edit, and asking twice still gives one report.
        accessibility.check->report_after = true;
        return;
    }
    const AccessibilityPanelState& panel = accessibility.panel;
    if (!checked.session) return;
    // Stored results may belong to another document that was checked earlier. They can't serve for
    // this one, so a full check runs first and writes the report when it is taken in.
    if (!panel.results || panel.result_document != checked.session->id) {
        start_full_check(scope, *checked.session, true);
        return;
    }
    write_report(scope, *checked.session);
}

bool accessibility_checking(const AccessibilityState& accessibility, engine::DocumentId document) {
    return accessibility.check && accessibility.check->document == document;
}

void take_accessibility_check(const AccessibilityScope& scope) {
    AccessibilityState& accessibility = scope.accessibility;
    // This comes before the early return so that set-aside runs are released even when no check is
    // current.
    let_go_of_ended_runs(accessibility.dropped_checks);
    if (!accessibility.check) return;
    const engine::Session* session =
        session_of(scope.edits.documents, accessibility.check->document);
    if (!session) {
        drop_check(accessibility);  // its document was closed
        return;
    }
    // An edit of the document still running, or waiting to, decides first.
    if (edit_of_document_pending(scope.edits.editing.running_edit, session->id)) return;
    auto ended = take_tool_run_state(accessibility.check->run);
    if (!ended.result) return;
    // The check is taken out of the state before anything else happens. A repeat started below
    // then finds no running check, so this ended run isn't put on the dropped list, and its report
    // flag is passed on explicitly.
    AccessibilityCheck check = std::move(*accessibility.check);
    accessibility.check.reset();
    if (session->edit_count != check.edit_count) {
        // Checked in a state the document has left: checked again as it is.
        start_check(scope, *session, check.kind, std::move(check.options), check.report_after);
        return;
    }
    // There are two layers: the outer one says that the run has ended, the inner one whether it
    // produced results.
    if (!*ended.result) {
        refuse_unreadable(scope.edits.notice);
        return;
    }
    const bool full = check.kind == AccessibilityCheckKind::Full;
    if (full)
        show_full_check(scope, *session, std::move(check.options), std::move(**ended.result));
    else
        show_untagged_content(scope, *session, std::move(check.options), std::move(**ended.result));
    // Both reasons for a report are joined in one condition, so a requested report with the
    // automatic option on is still written once. An untagged check ignores the automatic option.
    // The results were stored just above, where write_report reads them.
    if (check.report_after || (full && accessibility.choices.checker_create_report))
        write_report(scope, *session);
}

void go_to_page_recorded(std::vector<DocumentTab>& tabs, std::size_t index, std::uint64_t page,
                         const std::optional<cos::Rect>& area) {
    if (index >= tabs.size()) return;
    DocumentTab& tab = tabs[index];
    // A zoom anchor or scroll offset left from before would otherwise still be pending and could
    // shift the view away from the new target.
    tab.view.zoom_anchor.reset();
    tab.view.pending_scroll_y = 0;
    // An area needs the page's own size to be placed, so a page number past the end is treated as
    // a plain page jump, which caps it.
    if (!area || page >= tab.pages.size()) {
        go_to_page(tab.view, page);
        // This clears the position of an earlier jump, which would otherwise be applied on top of
        // this one.
        tab.view.pending_position.reset();
        return;
    }
    const auto x0 = static_cast<float>(area->x0), y0 = static_cast<float>(area->y0);
    const auto x1 = static_cast<float>(area->x1), y1 = static_cast<float>(area->y1);
    // The view is moved first, then the same rectangle is flashed on the page, both in page space.
    reveal_page_rectangle(tab.view, page, DestFitR{x0, y0, x1, y1}, tab.pages);
    flash_jump_target(tab.frame.area.overlays, page, {x0, y0, x1, y1});
}

}  // namespace ts::ui

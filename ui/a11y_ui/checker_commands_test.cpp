// The checker's commands on real documents: which pages and rules a check
// covers, the notice it leaves, when the previous result is kept, the
// user's skipped rules, the report file, and the page jump of a finding.
#include "ui/a11y_ui/checker_commands.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/a11y_ui/checker_actions.hpp"
#include "ui/a11y_ui/testing/checker_files.hpp"
#include "ui/a11y_ui/testing/checker_wait.hpp"
#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/app/app.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/testing/file_runs.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using a11y::RuleResult;
using a11y::RuleStatus;

// Builds a full result list by hand, so the notice can be tested without a document. Rules not
// named get the status in others, and the findings count applies only to rules named as failed.
std::vector<RuleResult> results_with(std::initializer_list<std::pair<std::uint8_t, RuleStatus>> set,
                                     RuleStatus others = RuleStatus::Passed,
                                     std::size_t findings = 0) {
    std::vector<RuleResult> results(a11y::kCheckerRuleCount);
    for (std::uint8_t rule = 0; rule < a11y::kCheckerRuleCount; ++rule) {
        // The index equals the rule number, as in the lists the checker returns. Tests and code
        // look rules up by position and rely on this.
        results[rule].rule = rule;
        results[rule].status = others;
    }
    for (const auto& [rule, status] : set) {
        results[rule].status = status;
        if (status == RuleStatus::Failed) results[rule].findings.resize(findings);
    }
    return results;
}

// Results must already be stored, so tests call this only after a check has been taken in.
RuleStatus status_of(const App& app, std::uint8_t rule) {
    return (*app.panels.accessibility.panel.results)[rule].status;
}

// Besides a plain range, the cases cover a start after the end (5 to 3 gives page index 2), zeros,
// which count as 1, a document without pages, and an end past the last page (2 to 9 of 3 gives
// indices 1 and 2). The first case has a range too, but the all-pages choice overrides it.
TEST(CheckerPages, TheRangeIsBroughtWithinThePagesAndAllPagesIgnoresIt) {
    const struct {
        bool all;
        std::uint64_t from, to, count;
        std::optional<std::vector<std::uint64_t>> pages;
    } cases[] = {
        {true, 1, 1, 5, std::nullopt},
        {false, 1, 1, 5, std::vector<std::uint64_t>{0}},
        {false, 5, 3, 5, std::vector<std::uint64_t>{2}},
        {false, 2, 0, 5, std::vector<std::uint64_t>{0}},
        {false, 0, 0, 0, std::vector<std::uint64_t>{0}},
        {false, 2, 9, 3, std::vector<std::uint64_t>{1, 2}},
    };
    for (const auto& c : cases) {
        CheckerChoices choices;
        choices.checker_all_pages = c.all;
        choices.checker_from_page = c.from;
        choices.checker_to_page = c.to;
        EXPECT_EQ(checker_pages(choices, c.count), c.pages) << c.from << "-" << c.to;
    }
}

// The first case has 40 findings under one rule and must still say 1 problem. The second has three
// failed rules and a manual one, and only the failures are mentioned. In the third, the two manual
// rules hide the skipped one.
TEST(CheckerNotice, CountsRulesNotFindingsInTheOrderOfItsTests) {
    const struct {
        std::vector<RuleResult> results;
        std::string notice;
    } cases[] = {
        {results_with({{8, RuleStatus::Failed}}, RuleStatus::Passed, 40),
         "The checker found 1 problem which may prevent the document from being fully "
         "accessible."},
        {results_with({{2, RuleStatus::Failed},
                       {8, RuleStatus::Failed},
                       {9, RuleStatus::Failed},
                       {3, RuleStatus::NeedsManualCheck}},
                      RuleStatus::Passed, 4),
         "The checker found 3 problems which may prevent the document from being fully "
         "accessible."},
        {results_with({{3, RuleStatus::NeedsManualCheck},
                       {13, RuleStatus::NeedsManualCheck},
                       {7, RuleStatus::Skipped}}),
         "Needs manual check: 2"},
        {results_with({{7, RuleStatus::Skipped}}), "Skipped: 1"},
        {results_with({}), "The checker found no problems in this document."},
    };
    for (const auto& c : cases) EXPECT_EQ(checker_notice(c.results), c.notice);
}

// The pair "a.PDF.pdf" and "x.pdf.PDF" pins down the order: lower case goes first, so only the
// former loses both endings. The mixed-case ".Pdf" matches neither and stays.
TEST(ReportName, EveryTrailingPdfGoesThenEveryTrailingUpperCaseOne) {
    const struct {
        std::string file, report;
    } cases[] = {
        {"Report.pdf.pdf", "Report Accessibility Report.html"},
        {"Scan.Pdf", "Scan.Pdf Accessibility Report.html"},
        {"a.PDF.pdf", "a Accessibility Report.html"},
        {"x.pdf.PDF", "x.pdf Accessibility Report.html"},
        {"notes", "notes Accessibility Report.html"},
    };
    for (const auto& c : cases) EXPECT_EQ(accessibility_report_name(c.file), c.report);
}

// Every test starts from a default App with no document open, so the choices a test changes begin
// at their defaults.
struct CheckerApp : ::testing::Test {
    App app = default_app();
    AccessibilityScope scope() { return accessibility_scope(app); }
    CheckerChoices& choices() { return app.panels.accessibility.choices; }
    AccessibilityPanelState& panel() { return app.panels.accessibility.panel; }
    // The command, and the check it starts taken in as the frames take it.
    void checked(void (*command)(const AccessibilityScope&)) {
        // Commands come in as plain function pointers, since run, find, report and start share one
        // signature. The scope is built at the call, after the test has changed the choices.
        command(scope());
        EXPECT_TRUE(testing::check_taken(app)) << "the check never ended";
    }
};

// The file has no tags at all, so several rules fail at once. Rule 7 is skipped without the user
// having skipped it, because it is not in the default rule set.
TEST_F(CheckerApp, AFullCheckOfAnUntaggedFileFailsTheTagRulesAndShowsThePanel) {
    const engine::DocumentId id = testing::open_untagged_pages(app, 2);
    checked(run_accessibility_check);
    ASSERT_TRUE(panel().results);
    ASSERT_EQ(panel().results->size(), 32u);
    EXPECT_EQ(panel().result_document, id);
    EXPECT_EQ(status_of(app, 2), RuleStatus::Failed);   // not tagged
    EXPECT_EQ(status_of(app, 8), RuleStatus::Failed);   // untagged page content
    EXPECT_EQ(status_of(app, 7), RuleStatus::Skipped);  // off by default
    EXPECT_EQ(app.workspace.side_panel, static_cast<std::uint8_t>(SidePanel::Accessibility));
    EXPECT_EQ(app.notice.notice, checker_notice(*panel().results));
    // Rules 2 and 8 are both known to have failed here, so the notice must use the plural
    // sentence.
    EXPECT_NE(app.notice.notice.value_or("").find("problems"), std::string::npos);
}

TEST_F(CheckerApp, TheChosenPagesAreTheOnesWhoseFindingsAreReported) {
    testing::open_untagged_content(app, 5);
    const auto pages_of_rule_8 = [&] {
        // A finding need not have a page, so those without one are left out. The set merges
        // several findings on one page.
        std::set<std::uint64_t> pages;
        for (const a11y::CheckerFinding& finding : (*panel().results)[8].findings)
            if (finding.page) pages.insert(*finding.page);
        return pages;
    };
    checked(run_accessibility_check);
    EXPECT_EQ(pages_of_rule_8(), (std::set<std::uint64_t>{0, 1, 2, 3, 4}));
    choices().checker_all_pages = false;
    // Of 5 pages, 5 to 3 collapses to page 3, index 2. Later, 4 to 99 is cut to 4 to 5, indices 3
    // and 4.
    choices().checker_from_page = 5;
    choices().checker_to_page = 3;
    checked(run_accessibility_check);
    EXPECT_EQ(pages_of_rule_8(), (std::set<std::uint64_t>{2}));
    choices().checker_to_page = 99;
    choices().checker_from_page = 4;
    checked(run_accessibility_check);
    EXPECT_EQ(pages_of_rule_8(), (std::set<std::uint64_t>{3, 4}));
}

TEST_F(CheckerApp, AnEmptyRuleSetReportsEveryRuleSkipped) {
    testing::open_untagged_pages(app, 1);
    // An empty set means no rule at all, not every rule. All 32 results are still present, marked
    // as skipped, and the notice falls through to the skipped count.
    choices().checker_rules.clear();
    checked(run_accessibility_check);
    ASSERT_TRUE(panel().results);
    for (const RuleResult& result : *panel().results) {
        EXPECT_EQ(result.status, RuleStatus::Skipped) << int(result.rule);
        EXPECT_TRUE(result.findings.empty());
    }
    EXPECT_EQ(app.notice.notice, "Skipped: 32");
}

TEST_F(CheckerApp, AWellMadeFileLeavesOnlyTheManualRulesAndEveryRuleOnFindsNoProblems) {
    testing::open_well_made(app, "good.pdf");
    checked(run_accessibility_check);
    ASSERT_TRUE(panel().results);
    std::set<std::uint8_t> manual;
    for (const RuleResult& result : *panel().results) {
        if (result.status == RuleStatus::NeedsManualCheck) manual.insert(result.rule);
        EXPECT_NE(result.status, RuleStatus::Failed) << int(result.rule);
    }
    // These rules ask for a person's judgement, so even a well-made file can't pass them. With
    // nothing failed, their count makes up the notice, although rule 7 is skipped as well.
    EXPECT_EQ(manual, (std::set<std::uint8_t>{3, 13, 14, 15, 16}));
    EXPECT_EQ(app.notice.notice, "Needs manual check: 5");
}

TEST_F(CheckerApp, ThePreviousResultIsKeptOnlyForTheSameDocumentAndOptions) {
    const engine::DocumentId first = testing::open_untagged_pages(app, 3, "one.pdf");
    checked(run_accessibility_check);
    EXPECT_FALSE(panel().previous_results);
    // The first check has no predecessor and the second has one with equal options, which is the
    // basic case that the steps below vary one at a time.
    checked(run_accessibility_check);
    ASSERT_TRUE(panel().previous_results);
    EXPECT_EQ(panel().previous_document, first);

    // Each change of options is followed by two checks: the first finds the options different and
    // drops the old result, the second matches the first and keeps it.
    choices().checker_all_pages = false;  // another page choice
    checked(run_accessibility_check);
    EXPECT_FALSE(panel().previous_results);
    checked(run_accessibility_check);
    EXPECT_TRUE(panel().previous_results);
    choices().checker_rules.erase(9);  // another rule set
    checked(run_accessibility_check);
    EXPECT_FALSE(panel().previous_results);
    checked(run_accessibility_check);
    // The untagged check always clears the previous result, even though the full check just before
    // it had kept one.
    checked(find_untagged_content);
    EXPECT_FALSE(panel().previous_results);

    // This makes the stored result a full check of the first document again. The second file also
    // has 3 pages, so the options come out equal and only the document can make the difference.
    checked(run_accessibility_check);
    const engine::DocumentId second = testing::open_untagged_pages(app, 3, "two.pdf");
    checked(run_accessibility_check);
    EXPECT_FALSE(panel().previous_results) << "another document";
    EXPECT_EQ(panel().result_document, second);
}

TEST_F(CheckerApp, SkippedRulesHoldForFullChecksOfTheirDocumentUntilStartChecking) {
    const engine::DocumentId id = testing::open_untagged_pages(app, 1);
    checked(run_accessibility_check);
    ASSERT_EQ(status_of(app, 8), RuleStatus::Failed);
    // Called directly and not through a wait, because skipping changes the stored result at once
    // and starts no check.
    carry_out_accessibility_action(scope(), checker_action::SkipRule{8});
    EXPECT_EQ(status_of(app, 8), RuleStatus::Skipped);
    EXPECT_TRUE((*panel().results)[8].findings.empty());
    EXPECT_TRUE(app.panels.accessibility.skipped_checker_rules.contains({id, 8}));

    // The new check runs rule 8 again and it fails on the worker. The remembered skip is laid over
    // the result when it is taken in.
    carry_out_accessibility_action(scope(), checker_action::CheckAgain{});
    ASSERT_TRUE(testing::check_taken(app));
    EXPECT_EQ(status_of(app, 8), RuleStatus::Skipped) << "Check again keeps the skip";
    // The skip stays remembered here too; only the full check's display applies it.
    checked(find_untagged_content);
    EXPECT_EQ(status_of(app, 8), RuleStatus::Failed) << "untagged content ignores skips";
    // Another document with the same rule is not affected.
    testing::open_untagged_pages(app, 1, "other.pdf");
    checked(run_accessibility_check);
    EXPECT_EQ(status_of(app, 8), RuleStatus::Failed);

    // The second file had become the active document. Going back to the first is needed because
    // Start Checking forgets the skips of the active document.
    app.documents.active_tab = 0;
    checked(start_checking);
    EXPECT_EQ(status_of(app, 8), RuleStatus::Failed) << "Start Checking checks it again";
    EXPECT_FALSE(app.panels.accessibility.skipped_checker_rules.contains({id, 8}));
}

TEST_F(CheckerApp, UntaggedContentRunsTheThreeTagRulesOverEveryPage) {
    testing::open_untagged_content(app, 2);
    // Had the range been used, the check would have covered one page or a part of the document.
    // The two findings expected below, one for each page, show that both were checked.
    choices().checker_all_pages = false;  // not consulted
    checked(find_untagged_content);
    ASSERT_TRUE(panel().results);
    for (const RuleResult& result : *panel().results) {
        const bool tag_rule = result.rule == 8 || result.rule == 9 || result.rule == 17;
        if (!tag_rule) {
            EXPECT_EQ(result.status, RuleStatus::Skipped) << int(result.rule);
        }
    }
    EXPECT_EQ(status_of(app, 8), RuleStatus::Failed);
    // Two findings but one failed rule, so the number is 1.
    EXPECT_EQ(app.notice.notice, "Found 1 untagged content problems.");
    EXPECT_EQ((*panel().results)[8].findings.size(), 2u) << "one finding a page";

    // A second App keeps the well-made file apart from the fixture's document. The fixture's
    // helper works only on its own App, so the command and the wait are spelled out here.
    App clean = default_app();
    testing::open_well_made(clean, "good.pdf");
    find_untagged_content(accessibility_scope(clean));
    ASSERT_TRUE(testing::check_taken(clean));
    EXPECT_EQ(clean.notice.notice, "No untagged content was found.");
}

TEST_F(CheckerApp, AViewOnlyDocumentIsNotCheckedAndTheStoredResultStays) {
    testing::open_untagged_pages(app, 1);
    checked(run_accessibility_check);
    // A copy, so that the later comparison doesn't look at the same list twice.
    const std::vector<RuleResult> before = *panel().results;
    engine::Session* session = session_of(app.documents, app.documents.tabs[0].document_id);
    // Taking the editable document away turns the session into a view-only one, while its tab and
    // its stored results remain.
    session->document.reset();
    for (auto command : {run_accessibility_check, find_untagged_content}) {
        // The notice is cleared on each pass so that the second command can't pass on the text
        // left by the first.
        app.notice.notice.reset();
        checked(command);
        EXPECT_EQ(app.notice.notice,
                  "This document can't be checked: it couldn't be read for editing");
        EXPECT_EQ(panel().results->size(), before.size());
        EXPECT_EQ((*panel().results)[8].findings.size(), before[8].findings.size());
    }
}

// With no tab open the commands return quietly: there is neither a result nor a notice, unlike for
// a view-only document, which does get one.
TEST_F(CheckerApp, NoActiveTabDoesNothing) {
    checked(run_accessibility_check);
    checked(find_untagged_content);
    checked(open_accessibility_report);
    EXPECT_FALSE(panel().results);
    EXPECT_FALSE(app.notice.notice);
}

// Binary mode keeps the bytes as written, without line-end translation on Windows. A missing file
// gives an empty text, so the caller first asserts that the file exists.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(CheckerApp, TheReportIsWrittenIntoTheChosenFolderUnderTheDocumentsStem) {
    TestFolder folder;
    testing::open_untagged_pages(app, 1, "Quarterly.pdf.pdf");
    // The answer is set in advance, so the folder question is settled without a dialog.
    app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
    // No result yet: the report checks first, and asks for one folder only
    // although the check's own report option is on.
    choices().checker_create_report = true;
    // Without stored results this starts a full check that carries the report request. When it is
    // taken in, the request and the option both ask for a report, and one must come out.
    checked(open_accessibility_report);
    EXPECT_TRUE(choices().checker_create_report) << "the option is restored";
    ASSERT_TRUE(panel().results);
    // The check has only asked for a save by now. The folder pick has to run first and the file
    // writing has to finish before the folder can be inspected.
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    // Both ".pdf" endings are gone from the report's name, while the heading inside still shows
    // the full file name.
    const std::filesystem::path report = folder.path() / "Quarterly Accessibility Report.html";
    ASSERT_TRUE(std::filesystem::exists(report));
    const std::string html = read_text(report);
    EXPECT_NE(html.find("Quarterly.pdf.pdf"), std::string::npos);
    EXPECT_NE(html.find("Tagged content"), std::string::npos);
    // Counting every entry of the folder catches a second report under any name, which a test for
    // the expected name alone would miss.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(GoToPageRecorded, RecordsThePageLeftOnceAndKeepsTheLast200) {
    std::vector<DocumentTab> tabs;
    std::vector<PageInfo> pages(300, PageInfo{0, 0, 600, 800, 600, 800, 0, {}});
    tabs.push_back(new_tab(1, pages, ViewDefaults{}));
    ViewState& view = tabs[0].view;
    // The view is already on page 0, so there is no page to return to. The scroll is requested all
    // the same, since the user may have scrolled within the page.
    go_to_page_recorded(tabs, 0, 0, std::nullopt);
    EXPECT_TRUE(view.back_history.empty()) << "the page already shown";
    EXPECT_TRUE(view.scroll_request);
    // The jumps leave pages 0 to 200, which is 201 entries. The history keeps 200, so the oldest,
    // page 0, falls out: the front is 1 and the back is 200.
    for (std::uint64_t page = 1; page <= 201; ++page) go_to_page_recorded(tabs, 0, page, {});
    EXPECT_EQ(view.back_history.size(), 200u);
    EXPECT_EQ(view.back_history.front(), 1u);
    EXPECT_EQ(view.back_history.back(), 200u);
    go_to_page_recorded(tabs, 0, 5000, {});
    EXPECT_EQ(view.current_page, 299u) << "capped at the last page";
    // A new jump starts a new path, so the pages ahead must be forgotten. A value is planted here
    // for the jump to clear.
    view.forward_history = {7};
    go_to_page_recorded(tabs, 0, 10, cos::Rect{0, 100, 50, 600});
    EXPECT_TRUE(view.forward_history.empty());
    EXPECT_EQ(view.current_page, 10u);
    ASSERT_TRUE(view.pending_position && view.pending_position->x && view.pending_position->y);
    EXPECT_EQ(view.pending_position->page, 10u);
    // Page space counts upwards from the bottom, the pending position downwards as a share of the
    // height. The area's top is at 600 of 800, so (800 - 600) / 800 = 0.25.
    EXPECT_FLOAT_EQ(*view.pending_position->y, 0.25f) << "the area's top near the top";
    EXPECT_FLOAT_EQ(*view.pending_position->x, 0.0f) << "and its left edge near the left";
    // Only one tab exists, so index 4 is out of range and the call must return before touching any
    // view.
    go_to_page_recorded(tabs, 4, 3, {});  // no such tab
    EXPECT_EQ(view.current_page, 10u);
}

}  // namespace
}  // namespace ts::ui

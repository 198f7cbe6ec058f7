// The accessibility checker on its worker, in real frames: the frames go on
// while it reads the document and the panel says it is checking; the
// results come for the document and edit it checked, a document changed
// meanwhile is checked again, a closed one's results are dropped, a check
// started again replaces the one running, a failure leaves its notice, and
// the re-check after a fix and the report wait for their results.
#include "ui/a11y_ui/checker_run.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "a11y/checker_run.hpp"
#include "engine/session_queries.hpp"
#include "ui/a11y_ui/checker_actions.hpp"
#include "ui/a11y_ui/checker_commands.hpp"
#include "ui/a11y_ui/checker_panel.hpp"
#include "ui/a11y_ui/testing/checker_files.hpp"
#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/file_runs.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;
using a11y::RuleStatus;

// Runs the accessibility check for real but lets the test decide when it may finish: `gate` holds
// the fixture's body on its worker until released, and `checks` counts how many started. A test
// starts a check, looks at the app while it is held, opens the gate and draws frames until the
// results are in.
struct HeldChecks : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    AccessibilityState& accessibility = app.panels.accessibility;
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();
    // Members go in reverse order, so this is destroyed before `gate` and `frames`: a test that
    // stops at a failed ASSERT still lets its worker through before the app is torn down.
    const ReleaseAtEnd release{*gate};
    // Shared because the body on a worker holds it too, atomic because workers add to it while the
    // test thread reads.
    std::shared_ptr<std::atomic<int>> checks = std::make_shared<std::atomic<int>>(0);

    void SetUp() override {
        frames.start();
        // Every check waits at the gate, on its own thread, counted.
        accessibility.check_body = [gate = gate, checks = checks](
                                       const cos::Document& document,
                                       const a11y::CheckerOptions& options) {
            // Counted ahead of the gate, so a check still held is already in the number.
            ++*checks;
            gate->pass();
            return a11y::run_accessibility_checker(document, options);
        };
    }
    AccessibilityScope scope() { return accessibility_scope(app); }
    AccessibilityPanelState& panel() { return accessibility.panel; }
    engine::Session& session() {
        return *session_of(app.documents, app.documents.tabs.back().document_id);
    }
    // One frame; the text the Accessibility tab shows in it for the active
    // document.
    std::string frame_text() {
        std::string text;
        frames.shell.frame([&](ShellContext& context) {
            frame_logic(app, context);
            frame_ui(app, context);
            const engine::DocumentId shown = app.documents.tabs.back().document_id;
            ImGui::Begin("probe");
            // The panel is drawn again in a window of its own, after the app's frame, so the log
            // holds its text and nothing of the other windows.
            text = logged_text([&] {
                show_accessibility_panel(theme_palette(ImGui::GetCurrentContext()), panel(), shown,
                                         accessibility_checking(accessibility, shown));
            });
            ImGui::End();
        });
        return text;
    }
    // Frames until no check runs or waits to be let go of (at most 60 s).
    bool frames_until_checked() {
        const auto give_up = std::chrono::steady_clock::now() + 60s;
        // A replaced or unwanted check leaves `check` at once but stays in `dropped_checks` until
        // its worker ends, so both must be empty before a test may rely on nothing more arriving.
        while (accessibility.check || !accessibility.dropped_checks.empty()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            frames.frame();
            std::this_thread::yield();
        }
        return true;
    }
};

TEST_F(HeldChecks, TheFramesGoOnWhileTheDocumentIsCheckedAndThenTheResultsShow) {
    const engine::DocumentId id = testing::open_untagged_pages(app, 2, "held.pdf");
    run_accessibility_check(scope());
    const auto checker = gate->reached_by(60s);
    ASSERT_TRUE(checker.has_value());
    // The gate hands back the id of the thread that reached it; a different one from the test's
    // shows the check left the frame thread.
    EXPECT_NE(*checker, std::this_thread::get_id());
    EXPECT_EQ(app.workspace.side_panel, static_cast<std::uint8_t>(SidePanel::Accessibility));
    // The gate is still shut here, so a frame that waited for the check would never return.
    for (int i = 0; i < 3; ++i) {
        const std::string text = frame_text();
        EXPECT_NE(text.find("Checking the document…"), std::string::npos) << text;
    }
    EXPECT_FALSE(panel().results) << "nothing before the check ends";
    EXPECT_FALSE(app.notice.notice);

    gate->release();
    ASSERT_TRUE(frames_until_checked());
    ASSERT_TRUE(panel().results);
    EXPECT_EQ(panel().result_document, id);
    EXPECT_EQ((*panel().results)[8].status, RuleStatus::Failed);
    EXPECT_EQ(app.notice.notice, checker_notice(*panel().results));
    const std::string text = frame_text();
    EXPECT_EQ(text.find("Checking the document…"), std::string::npos) << text;
    EXPECT_EQ(checks->load(), 1);
}

TEST_F(HeldChecks, ADocumentChangedMeanwhileIsCheckedAgainAsItIsNow) {
    testing::open_well_made(app, "Annual plan.pdf", " ");
    run_accessibility_check(scope());
    ASSERT_TRUE(gate->reached_by(60s).has_value());
    // The title rule's fix lands while the first check reads the blank title.
    auto fix = engine::accessibility_fix_edit(session(), 5, std::nullopt);
    ASSERT_TRUE(fix);
    // The edit raises the session's edit count past the one the held check was started for, which
    // is what makes its results stale.
    ASSERT_TRUE(apply_edit(edit_scope(app), *fix));
    // The edit must land before the gate opens; otherwise the first check could end while its edit
    // count still held, and its failed title rule would be kept.
    settle_running_edit(edit_scope(app));
    gate->release();
    ASSERT_TRUE(frames_until_checked());
    // The held check over the blank title is one, the new one over the fixed title is two.
    EXPECT_EQ(checks->load(), 2) << "checked again";
    ASSERT_TRUE(panel().results);
    EXPECT_EQ((*panel().results)[5].status, RuleStatus::Passed) << "the title as it is now";
}

TEST_F(HeldChecks, AClosedDocumentsResultsAreDropped) {
    testing::open_untagged_pages(app, 1);
    run_accessibility_check(scope());
    ASSERT_TRUE(gate->reached_by(60s).has_value());
    close_tab(app, 0);
    // Frames notice the closed tab: this one moves the run to `dropped_checks` although its worker
    // is still at the gate.
    frames.frame();
    EXPECT_FALSE(accessibility.check) << "no longer wanted";
    EXPECT_EQ(accessibility.dropped_checks.size(), 1u) << "let go of once it ends";
    gate->release();
    ASSERT_TRUE(frames_until_checked());
    EXPECT_FALSE(panel().results);
    EXPECT_EQ(app.notice.notice.value_or("").find("checker"), std::string::npos);
    EXPECT_EQ(checks->load(), 1);
}

TEST_F(HeldChecks, ACheckStartedAgainReplacesTheOneRunningWhichEndsUnseen) {
    testing::open_untagged_pages(app, 3);
    run_accessibility_check(scope());
    ASSERT_TRUE(gate->reached_by(60s).has_value());
    // Same document, same edit count: only being asked for again sets the first check aside.
    find_untagged_content(scope());
    frames.frame();  // the first is still held: the frame does not wait for it
    EXPECT_EQ(accessibility.dropped_checks.size(), 1u);
    ASSERT_TRUE(accessibility.check);
    EXPECT_EQ(accessibility.check->kind, AccessibilityCheckKind::Untagged);
    gate->release();
    ASSERT_TRUE(frames_until_checked());
    EXPECT_EQ(app.notice.notice, "Found 1 untagged content problems.") << "the later check's";
    // The first check was a full one, so a skipped rule here shows that its results did not
    // overwrite the later ones.
    EXPECT_EQ((*panel().results)[2].status, RuleStatus::Skipped) << "only the tag rules ran";
    EXPECT_FALSE(panel().previous_results);
}

TEST_F(HeldChecks, AFailedCheckLeavesItsNoticeAndTheStoredResults) {
    testing::open_untagged_pages(app, 1);
    gate->release();
    run_accessibility_check(scope());
    ASSERT_TRUE(frames_until_checked());
    ASSERT_TRUE(panel().results);
    const std::size_t findings = (*panel().results)[8].findings.size();
    accessibility.check_body = [](const cos::Document&,
                                  const a11y::CheckerOptions&) -> a11y::CheckerReport {
        // Thrown on the worker, where the run's failure handler turns it into an empty result; its
        // text goes to the log, not into the notice below.
        throw std::runtime_error("no memory");
    };
    // The first check left a notice of its own; with that cleared, whatever stands there later
    // comes from the failed one.
    app.notice.notice.reset();
    run_accessibility_check(scope());
    ASSERT_TRUE(frames_until_checked());
    EXPECT_EQ(app.notice.notice, "This document can't be checked: it couldn't be read for editing");
    ASSERT_TRUE(panel().results);
    EXPECT_EQ((*panel().results)[8].findings.size(), findings);
}

TEST_F(HeldChecks, TheCheckAfterAFixRunsOnTheWorkerAndShowsTheFixedRule) {
    testing::open_well_made(app, "Annual plan.pdf", " ");
    gate->release();
    run_accessibility_check(scope());
    ASSERT_TRUE(frames_until_checked());
    ASSERT_EQ((*panel().results)[5].status, RuleStatus::Failed);
    // The fixture's gate is already open for the first check, so the check after the fix needs one
    // of its own.
    auto held = std::make_shared<WorkerGate>();
    const ReleaseAtEnd release_held{*held};
    accessibility.check_body = [held](const cos::Document& document,
                                      const a11y::CheckerOptions& options) {
        held->pass();
        return a11y::run_accessibility_checker(document, options);
    };
    carry_out_accessibility_action(scope(), checker_action::Fix{5});
    // No frame is drawn between the action and this wait, so the fix, its edit and the start of
    // the check all happened inside the call above.
    ASSERT_TRUE(held->reached_by(60s).has_value());
    EXPECT_EQ(*app.requests.dialog, (DialogKind{Dialog::Properties, 0})) << "at once";
    frames.frame();
    EXPECT_EQ((*panel().results)[5].status, RuleStatus::Failed) << "until the check ends";
    held->release();
    ASSERT_TRUE(frames_until_checked());
    EXPECT_EQ((*panel().results)[5].status, RuleStatus::Passed);
}

// A fix whose edit outlives the frame's wait: the frames go on, and its
// check and the title's dialog come once it has landed.
TEST_F(HeldChecks, AFixStillRunningIsCheckedOnceItHasLanded) {
    testing::open_well_made(app, "Annual plan.pdf", " ");
    gate->release();
    // The check gate is open, so the held edit is the one thing that can delay the check.
    testing::HeldEdits held(app);
    carry_out_accessibility_action(scope(), checker_action::Fix{5});
    ASSERT_TRUE(held.running());
    for (int i = 0; i < 3; ++i) frames.frame();
    EXPECT_FALSE(accessibility.check) << "nothing checked before the fix lands";
    EXPECT_FALSE(app.requests.dialog);
    held.let_go();
    ASSERT_TRUE(frames.frames_until(20s, [&] { return !held.running(); }));
    EXPECT_EQ(*app.requests.dialog, (DialogKind{Dialog::Properties, 0}));
    ASSERT_TRUE(frames_until_checked());
    ASSERT_TRUE(panel().results);
    EXPECT_EQ((*panel().results)[5].status, RuleStatus::Passed);
    // No check ran before the fix, so the single one counted started after the edit landed.
    EXPECT_EQ(checks->load(), 1);
}

TEST_F(HeldChecks, AReportAskedForDuringACheckIsWrittenOnceFromItsResults) {
    TestFolder folder;
    testing::open_untagged_pages(app, 1, "Held.pdf");
    app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
    // The report is asked for twice, by this choice and by `open_accessibility_report` during the
    // check; both must end in one file.
    accessibility.choices.checker_create_report = true;
    run_accessibility_check(scope());
    ASSERT_TRUE(gate->reached_by(60s).has_value());
    open_accessibility_report(scope());
    frames.frame();
    const std::filesystem::path report = folder.path() / "Held Accessibility Report.html";
    EXPECT_FALSE(std::filesystem::exists(report)) << "not before the results";
    gate->release();
    ASSERT_TRUE(frames_until_checked());
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app)) << "the report is written on a worker";
    EXPECT_TRUE(std::filesystem::exists(report));
    // Every entry in the folder is counted, so a second report under another name would show as
    // well.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 1u) << "one report";
    EXPECT_EQ(checks->load(), 1);
}

}  // namespace
}  // namespace ts::ui

// Queued tab actions on real sessions: each runs once for the active tab,
// a refused pending edit drops the frame's commands, and a camera clean-up
// that is refused or off leaves the document as it was.

#include "ui/organize/queued_tab_actions.hpp"

#include <gtest/gtest.h>

#include "engine/edit_history.hpp"
#include "ui/app/app.hpp"
#include "ui/app/frame_logic.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/crop/camera_cleanup_record.hpp"
#include "ui/editing/camera_cleanup.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// An app whose documents are real files in a folder of the test's own, opened the way paths are
// opened in the program, so a save has a file to write to.
class TabActions : public ::testing::Test {
  protected:
    // The newly opened tab becomes the active one, which the tests with several tabs rely on.
    void open(const std::string& name, std::size_t pages) {
        open_paths(area_scope(app), testing::write_pdf(folder.path() / name, pages));
    }
    DocumentTab& tab(std::size_t i) { return app.documents.tabs[i]; }
    std::uint64_t page_count(std::size_t i) {
        return tab_session(app.documents, i)->structure.inspected.pages.size();
    }
    std::string notice() { return app.notice.notice.value_or(""); }

    // Declared before the app, so it is destroyed after it: the folder outlives the sessions
    // opened from it.
    TestFolder folder;
    App app = default_app();
};

TEST_F(TabActions, AnActionRunsOnceAndOnlyForTheActiveTab) {
    open("a.pdf", 2);
    open("b.pdf", 3);
    ASSERT_EQ(app.documents.active_tab, 1u);
    // The fields are code, argument, flag and command. Code 6 without the flag is a copy. Both
    // tabs get the same action, and the clipboard's source document then tells which one ran.
    tab(0).queued_action = QueuedTabAction{6, 0, false, {}};
    tab(1).queued_action = QueuedTabAction{6, 0, false, {}};
    EXPECT_TRUE(run_pending_tab_action(area_scope(app), tab_action_services(app)));
    EXPECT_EQ(app.editing.page_clipboard.source_document, tab(1).document_id);
    EXPECT_FALSE(tab(1).queued_action);
    EXPECT_TRUE(tab(0).queued_action) << "a tab behind waits";

    // Code 7 pastes the one page copied above.
    tab(1).selected_pages = {2};
    tab(1).queued_action = QueuedTabAction{7, 0, false, {}};
    run_pending_tab_action(area_scope(app), tab_action_services(app));
    // The second call finds the slot empty. Had the action stayed, the count would be 5 instead of
    // 3 + 1.
    run_pending_tab_action(area_scope(app), tab_action_services(app));
    EXPECT_EQ(page_count(1), 4u) << "pasted once: " << notice();
}

TEST_F(TabActions, ACutTakesTheFlag) {
    open("a.pdf", 3);
    tab(0).selected_pages = {1};
    // The same code 6 as a copy, but with the flag set: the page leaves the document, 3 to 2.
    tab(0).queued_action = QueuedTabAction{6, 0, true, {}};
    run_pending_tab_action(area_scope(app), tab_action_services(app));
    EXPECT_EQ(notice(), "Cut 1 page");
    EXPECT_EQ(page_count(0), 2u);
}

TEST_F(TabActions, ARefusedPendingEditDropsTheFramesCommands) {
    open("a.pdf", 1);
    // The same command goes into both lists, because a refusal has to clear both.
    app.requests.held_commands = {QueuedCommand{"page.rotate", true, tab(0).document_id}};
    app.requests.queued_commands = app.requests.held_commands;
    // The document has a single page, and deleting it is refused. That makes the pending edit
    // fail.
    tab(0).pending_edit = engine::edits::DeletePages{{0}};
    tab(0).queued_action = QueuedTabAction{5, 0, false, {}};
    EXPECT_FALSE(run_pending_tab_action(area_scope(app), tab_action_services(app)));
    EXPECT_TRUE(app.requests.held_commands.empty());
    EXPECT_TRUE(app.requests.queued_commands.empty());
    EXPECT_TRUE(notice().starts_with("Delete page failed: ")) << notice();
    // Code 5 asks for the split dialog, so the request shows that the action ran after the
    // refusal.
    EXPECT_EQ(app.requests.dialog, (DialogKind{Dialog::Split, 0}))
        << "the queued action still runs";
}

TEST_F(TabActions, EndingTheCameraModeRunsTheCommandAfter) {
    open("a.pdf", 2);
    app.workspace.page_tool = PageTool::EnhanceCamera;
    // Idle is a phase other than Unplaced, so the check below can see that ending the mode reset
    // the pick.
    tab(0).page_tools.camera_corners.phase = CameraCorners::Idle;
    tab(0).queued_action = QueuedTabAction{12, 0, false, "page.rotate"};
    run_pending_tab_action(area_scope(app), tab_action_services(app));
    EXPECT_EQ(app.workspace.page_tool, PageTool::Select);
    EXPECT_EQ(tab(0).page_tools.camera_corners.phase, CameraCorners::Unplaced);
    // The undo step shows that the command really ran on the document, after the tool had gone
    // back to Select.
    EXPECT_EQ(tab_session(app.documents, 0)->undo.back().label.text, "Rotate page");
}

TEST_F(TabActions, AStartedCleanUpOfCornersInOnePointIsRefusedAndThePickStaysOpen) {
    open("a.pdf", 1);
    // The reference stays valid because no tab is opened or closed in this test.
    CameraCorners& pick = tab(0).page_tools.camera_corners;
    // The phase is set without placing any corners, so they enclose no area.
    pick.phase = CameraCorners::Idle;
    tab(0).queued_action = QueuedTabAction{8, 0, false, {}};
    run_pending_tab_action(area_scope(app), tab_action_services(app));
    // The action merely starts the run. The refusal isn't known until the worker is done and its
    // result is polled.
    ASSERT_TRUE(tool_record<CameraCleanup>(tab(0)).run) << "the picture is made on a worker";
    wait_for_tool_run(tool_record<CameraCleanup>(tab(0)).run->worker, std::nullopt);
    // Polling takes the worker's result in: it ends the run and puts up the notice. Without the
    // wait before it, the worker might not be done yet.
    poll_camera_cleanup(edit_scope(app));
    EXPECT_FALSE(tool_record<CameraCleanup>(tab(0)).run);
    EXPECT_EQ(notice(),
              "Enhance camera image failed: the four corners must enclose an area (a convex "
              "quadrilateral)");
    EXPECT_EQ(pick.phase, CameraCorners::Idle);
    EXPECT_EQ(tool_record<CameraCleanup>(tab(0)).mode, 4) << "the clean-up stays off";
    // A refused clean-up leaves no step behind to undo.
    EXPECT_TRUE(tab_session(app.documents, 0)->undo.empty());
}

TEST_F(TabActions, ASaveWritesTheActiveTabToItsFile) {
    open("a.pdf", 3);
    // The edit is pending when the save is queued. It must be applied first, or the file would
    // still have all 3 pages.
    tab(0).pending_edit = engine::edits::DeletePages{{0}};
    tab(0).queued_action = QueuedTabAction{3, 0, false, {}};
    EXPECT_TRUE(run_pending_tab_action(area_scope(app), tab_action_services(app)));
    EXPECT_FALSE(tab_session(app.documents, 0)->dirty) << notice();

    // A second app reads the file from disk, so the count can't come from the session that saved
    // it.
    App reopened = default_app();
    open_paths(area_scope(reopened), (folder.path() / "a.pdf").string());
    ASSERT_EQ(reopened.documents.tabs.size(), 1u) << reopened.notice.notice.value_or("");
    EXPECT_EQ(tab_session(reopened.documents, 0)->structure.inspected.pages.size(), 2u)
        << "the file holds the edit";
}

TEST_F(TabActions, TurningAndReapplyingDoNothingWhileTheCleanUpIsOff) {
    open("a.pdf", 1);
    // Code 10 turns the page and code 11 reapplies the clean-up. No clean-up was started on this
    // tab, so both must stop at the mode check.
    for (const std::uint8_t code : {10, 11}) {
        tab(0).queued_action = QueuedTabAction{code, 0, true, {}};
        run_pending_tab_action(area_scope(app), tab_action_services(app));
    }
    EXPECT_TRUE(tab_session(app.documents, 0)->undo.empty());
    // Nothing is said either: these actions are ignored, not refused.
    EXPECT_FALSE(app.notice.notice);
}

}  // namespace
}  // namespace ts::ui

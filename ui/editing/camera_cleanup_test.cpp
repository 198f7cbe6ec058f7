// The camera clean-up on real sessions: the picture made on a worker lands
// as one step, a re-application replaces the clean-up's own steps or puts
// back what it undid, and a refusal keeps the last clean-up in the document.
#include "ui/editing/camera_cleanup.hpp"

#include <gtest/gtest.h>

#include "edit/page_images.hpp"
#include "engine/edit_history.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/crop/camera_cleanup_record.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Drives an App by hand: no frame loop runs, so a picture lands only when a test calls
// poll_camera_cleanup. That lets a test look at the state between the worker's end and the
// landing.
class CameraCleanups : public ::testing::Test {
  protected:
    void open(const std::string& name, std::size_t pages) {
        open_paths(area_scope(app), testing::write_pdf(folder.path() / name, pages));
    }
    DocumentTab& tab(std::size_t i) { return app.documents.tabs[i]; }
    std::string notice() { return app.notice.notice.value_or(""); }
    // Lets the worker end, then lands what it made.
    void finish_run() {
        ASSERT_TRUE(tool_record<CameraCleanup>(tab(0)).run);
        // Waiting first makes the single poll below enough: the result is ready, so the run must
        // be gone afterwards.
        wait_for_tool_run(tool_record<CameraCleanup>(tab(0)).run->worker, std::nullopt);
        poll_camera_cleanup(edit_scope(app));
        ASSERT_FALSE(tool_record<CameraCleanup>(tab(0)).run);
    }
    // Stands in for the user's corner pick: a slightly uneven four-sided shape about a tenth in
    // from the edges, going round from the top left. On a page 600 wide the top corners are at x =
    // 60 and 540.
    void pick_inner_corners() {
        CameraCorners& pick = tab(0).page_tools.camera_corners;
        const PageInfo& page = tab(0).pages[0];
        pick.phase = CameraCorners::Idle;
        pick.page = 0;
        pick.corners = {ViewPoint{page.width * 0.1f, page.height * 0.1f},
                        ViewPoint{page.width * 0.9f, page.height * 0.12f},
                        ViewPoint{page.width * 0.88f, page.height * 0.9f},
                        ViewPoint{page.width * 0.12f, page.height * 0.88f}};
    }
    std::vector<edit::ImagePlacement> page_images() {
        // Reads the first page of the session's current document, so it follows every edit, undo
        // and redo.
        return edit::find_page_images(*tab_session(app.documents, 0)->document, 0).value();
    }

    TestFolder folder;
    App app = default_app();
};

// Follows one clean-up from start to landing, remake and undo. The sample page has no picture of
// its own, so the image count shows whether the clean-up is in the document.
TEST_F(CameraCleanups, AnEnhancementLandsAsOneStepAndIsRemadeInPlace) {
    open("a.pdf", 2);
    pick_inner_corners();
    start_camera_cleanup(edit_scope(app), 0);
    EXPECT_TRUE(camera_cleanup_busy(tab(0)));
    EXPECT_TRUE(tab_session(app.documents, 0)->undo.empty()) << "nothing changes before it lands";
    finish_run();
    const engine::Session& session = *tab_session(app.documents, 0);
    ASSERT_EQ(session.undo.size(), 1u) << notice();
    EXPECT_EQ(session.undo.back().label.text, "Enhance camera image");
    EXPECT_EQ(tab(0).pages.size(), 2u);
    EXPECT_EQ(page_images().size(), 1u) << "the page shows only its picture";
    EXPECT_EQ(tool_record<CameraCleanup>(tab(0)).mode, 1);
    EXPECT_EQ(tab(0).page_tools.camera_corners.phase, CameraCorners::Unplaced);

    // Written straight into the record, as a new choice would be. The steps count stays 1, so the
    // remake replaces only the enhancement and then adds the 90 degree turn as a second step.
    tool_record<CameraCleanup>(tab(0)).mode = 3;
    tool_record<CameraCleanup>(tab(0)).rotation = 90;
    reapply_camera_cleanup(edit_scope(app), 0);
    finish_run();
    const engine::Session& remade = *tab_session(app.documents, 0);
    ASSERT_EQ(remade.undo.size(), 2u) << notice();
    EXPECT_EQ(remade.undo[0].label.text, "Enhance camera image");
    EXPECT_EQ(remade.undo[1].label.text, "Rotate page") << "the turn is carried over";
    EXPECT_EQ(tool_record<CameraCleanup>(tab(0)).applied_mode, 3);
    EXPECT_EQ(tool_record<CameraCleanup>(tab(0)).steps, 2u);
    EXPECT_EQ(page_images().size(), 1u);

    // Two undos, as the remade block is two steps: the turn goes first, then the enhancement.
    ASSERT_TRUE(engine::undo_edit(app.documents.engine, tab(0).document_id));
    ASSERT_TRUE(engine::undo_edit(app.documents.engine, tab(0).document_id));
    EXPECT_TRUE(page_images().empty()) << "undo brings the photographed page back";
}

// Covers the check made before planning. The history ends with a title change, where a block of
// two steps needs a turn on top, so no run starts and no notice appears.
TEST_F(CameraCleanups, ReapplyingAfterSomeoneElsesStepChangesNothing) {
    open("a.pdf", 1);
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "later"}));
    CameraCleanup& cleanup = tool_record<CameraCleanup>(tab(0));
    // In order: corners, page, rotation, steps, chosen mode and strength, applied mode and
    // strength, run. The refusal should bring 3 and 70 back to 1 and 50.
    cleanup = CameraCleanup{{}, 0, 90, 2, 3, 70, 1, 50, nullptr};
    reapply_camera_cleanup(edit_scope(app), 0);
    EXPECT_FALSE(camera_cleanup_busy(tab(0)));
    EXPECT_EQ(tab_session(app.documents, 0)->undo.size(), 2u);
    EXPECT_EQ(tab_session(app.documents, 0)->undo.back().label.text, "Change Title");
    EXPECT_EQ(cleanup.mode, 1) << "the bar shows the applied mode again";
    EXPECT_EQ(cleanup.strength, 50);
    EXPECT_FALSE(app.notice.notice);
}

TEST_F(CameraCleanups, ThePictureWaitsWhileASignedCopyIsMadeAndLandsAfter) {
    open("a.pdf", 1);
    pick_inner_corners();
    start_camera_cleanup(edit_scope(app), 0);
    ASSERT_TRUE(tool_record<CameraCleanup>(tab(0)).run);
    // The worker is finished before signing begins, so the signed copy alone can be what holds the
    // landing back.
    wait_for_tool_run(tool_record<CameraCleanup>(tab(0)).run->worker, std::nullopt);
    app.sign.signing.emplace();
    app.sign.signing->document = tab(0).document_id;
    poll_camera_cleanup(edit_scope(app));
    EXPECT_TRUE(camera_cleanup_busy(tab(0))) << "the picture waits for the signed copy";
    EXPECT_TRUE(tab_session(app.documents, 0)->undo.empty());
    // With signing over, the next poll lands the same picture; nothing has to be started again.
    app.sign.signing.reset();
    poll_camera_cleanup(edit_scope(app));
    EXPECT_FALSE(camera_cleanup_busy(tab(0)));
    EXPECT_EQ(tab_session(app.documents, 0)->undo.size(), 1u) << notice();
}

TEST_F(CameraCleanups, ThePictureWaitsForAnEditOfItsDocumentAndLandsAfterIt) {
    open("a.pdf", 1);
    pick_inner_corners();
    start_camera_cleanup(edit_scope(app), 0);
    ASSERT_TRUE(tool_record<CameraCleanup>(tab(0)).run);
    wait_for_tool_run(tool_record<CameraCleanup>(tab(0)).run->worker, std::nullopt);
    // Keeps the title edit running until finish is called, so the poll in between meets a pending
    // edit of the same document.
    testing::HeldEdits held(app);
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "meanwhile"}));
    ASSERT_TRUE(held.running());
    poll_camera_cleanup(edit_scope(app));
    EXPECT_TRUE(camera_cleanup_busy(tab(0))) << "the picture waits for the edit";
    // Neither change is in the history yet: the edit is held and the picture waits for it.
    EXPECT_TRUE(tab_session(app.documents, 0)->undo.empty());
    held.finish();
    poll_camera_cleanup(edit_scope(app));
    EXPECT_FALSE(camera_cleanup_busy(tab(0)));
    const engine::Session& session = *tab_session(app.documents, 0);
    ASSERT_EQ(session.undo.size(), 2u) << notice();
    // The title comes first because the picture waited. A first enhancement replaces no steps, so
    // it may land on top of someone else's.
    EXPECT_EQ(session.undo[0].label.text, "Change Title");
    EXPECT_EQ(session.undo[1].label.text, "Enhance camera image");
}

// Covers the second check, made at landing. The history was intact when the remake started, but
// the title change arrives before the picture is taken.
TEST_F(CameraCleanups, AStepMadeWhileThePictureIsMadeDropsIt) {
    open("a.pdf", 1);
    pick_inner_corners();
    start_camera_cleanup(edit_scope(app), 0);
    finish_run();
    tool_record<CameraCleanup>(tab(0)).mode = 2;
    reapply_camera_cleanup(edit_scope(app), 0);
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "meanwhile"}));
    finish_run();
    const engine::Session& session = *tab_session(app.documents, 0);
    // The first enhancement and the title change; the remade picture is thrown away and mode 2
    // goes back to the applied 1.
    ASSERT_EQ(session.undo.size(), 2u);
    EXPECT_EQ(session.undo.back().label.text, "Change Title");
    EXPECT_EQ(tool_record<CameraCleanup>(tab(0)).mode, 1);
}

// The record's corners are all zero, so they enclose no area. The run starts but ends in an error,
// which restores the settings and shows a notice without applying an edit.
TEST_F(CameraCleanups, ARefusedReapplicationKeepsTheLastCleanUp) {
    open("a.pdf", 1);
    // A rotation labelled as the clean-up's own enhancement heads its block.
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    // The new label lets own_steps_on_top accept the rotation as a block of one step, so the
    // remake gets past its history check.
    engine::find_session(app.documents.engine, tab(0).document_id)->undo.back().label.text =
        "Enhance camera image";
    CameraCleanup& cleanup = tool_record<CameraCleanup>(tab(0));
    cleanup = CameraCleanup{{}, 0, 0, 1, 2, 60, 1, 50, nullptr};
    reapply_camera_cleanup(edit_scope(app), 0);
    finish_run();
    EXPECT_EQ(notice(),
              "Enhance camera image failed: the four corners must enclose an area (a convex "
              "quadrilateral)");
    // The step was undone only while the page was planned and redone at once, so the page is still
    // turned by 90 degrees.
    EXPECT_EQ(tab_session(app.documents, 0)->undo.size(), 1u) << "the step was put back";
    EXPECT_EQ(tab(0).pages[0].rotation, 90);
    EXPECT_EQ(cleanup.mode, 1);
    EXPECT_EQ(cleanup.strength, 50);
}

}  // namespace
}  // namespace ts::ui

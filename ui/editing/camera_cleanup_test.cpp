// The camera clean-up's history checks on real sessions: a re-application
// finds its own steps or puts back what it undid, and a refusal keeps the
// last clean-up in the document.
#include "ui/editing/camera_cleanup.hpp"

#include <gtest/gtest.h>

#include "engine/edit_history.hpp"
#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/testing/documents.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

class CameraCleanups : public ::testing::Test {
  protected:
    void open(const std::string& name, std::size_t pages) {
        open_paths(app, testing::write_pdf(folder.path() / name, pages));
    }
    DocumentTab& tab(std::size_t i) { return app.documents.tabs[i]; }
    std::string notice() { return app.notice.notice.value_or(""); }

    TestFolder folder;
    App app = default_app();
};

TEST_F(CameraCleanups, ReapplyingAfterSomeoneElsesStepChangesNothing) {
    open("a.pdf", 1);
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "later"}));
    CameraCleanup& cleanup = tab(0).camera_cleanup;
    cleanup = CameraCleanup{{}, 0, 90, 2, 3, 70, 1, 50};
    reapply_camera_cleanup(app.documents, app.notice, 0);
    EXPECT_EQ(tab_session(app.documents, 0)->undo.size(), 2u);
    EXPECT_EQ(tab_session(app.documents, 0)->undo.back().label.text, "Change Title");
    EXPECT_EQ(cleanup.mode, 1) << "the bar shows the applied mode again";
    EXPECT_EQ(cleanup.strength, 50);
    EXPECT_FALSE(app.notice.notice);
}

TEST_F(CameraCleanups, ABlockBrokenHalfWayIsRedone) {
    open("a.pdf", 1);
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    CameraCleanup& cleanup = tab(0).camera_cleanup;
    cleanup = CameraCleanup{{}, 0, 90, 2, 2, 60, 1, 50};
    reapply_camera_cleanup(app.documents, app.notice, 0);
    EXPECT_EQ(tab_session(app.documents, 0)->undo.size(), 2u)
        << "the newest rotation was undone and redone";
    EXPECT_TRUE(tab_session(app.documents, 0)->redo.empty());
    EXPECT_EQ(cleanup.mode, 1);
}

TEST_F(CameraCleanups, ARefusedReapplicationKeepsTheLastCleanUp) {
    open("a.pdf", 1);
    // A rotation labelled as the clean-up's own enhancement heads its block.
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    engine::find_session(app.documents.engine, tab(0).document_id)->undo.back().label.text =
        "Enhance camera image";
    CameraCleanup& cleanup = tab(0).camera_cleanup;
    cleanup = CameraCleanup{{}, 0, 0, 1, 2, 60, 1, 50};
    reapply_camera_cleanup(app.documents, app.notice, 0);
    EXPECT_EQ(notice(), "Enhance camera image failed: Enhance camera image is not available yet");
    EXPECT_EQ(tab_session(app.documents, 0)->undo.size(), 1u) << "the step was put back";
    EXPECT_EQ(tab(0).pages[0].rotation, 90);
    EXPECT_EQ(cleanup.mode, 1);
    EXPECT_EQ(cleanup.strength, 50);
}

}  // namespace
}  // namespace ts::ui

// Text recognition's commands on a real file made here: through the
// dispatcher, or straight to the handler where the dispatcher would refuse
// the command.
#include <gtest/gtest.h>

#include <string>

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/handlers.hpp"
#include "ui/canvas/camera_corners.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

class RecognitionCommands : public ::testing::Test {
  protected:
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    DocumentTab& open_plain() {
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "a.pdf", 3));
        EXPECT_TRUE(app.documents.active_tab);
        return app.documents.tabs.at(app.documents.active_tab.value_or(0));
    }
};

TEST_F(RecognitionCommands, CameraToolShowsItsNoticeWithAndWithoutADocument) {
    EXPECT_TRUE(run_handler(app, "ocr.enhance_camera", {}));
    EXPECT_EQ(app.workspace.page_tool, PageTool::EnhanceCamera);
    EXPECT_EQ(app.notice.notice,
              "Drag the corners onto the document's edges, then choose Enhance page.");
    DocumentTab& tab = open_plain();
    EXPECT_TRUE(run_command(app, "ocr.enhance_camera"));
    // The page's one dark block (20..120 across, 30..80 down) is taken for
    // the sheet: the handles start on its corners.
    const CameraCorners& handles = tab.page_tools.camera_corners;
    EXPECT_EQ(handles.phase, CameraCorners::Idle);
    const ViewPoint block[] = {{20, 30}, {120, 30}, {120, 80}, {20, 80}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(handles.corners[i].x, block[i].x, 2.0f) << "corner " << i;
        EXPECT_NEAR(handles.corners[i].y, block[i].y, 2.0f) << "corner " << i;
    }
}

}  // namespace
}  // namespace ts::ui

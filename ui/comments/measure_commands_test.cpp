/*
 * Runs the measure commands against a whole App and reads the result from the workspace and the
 * tab's measure state. One case has a document open, the other has no tab.
 */
#include "ui/comments/measure_commands.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/testing/comment_app.hpp"

namespace ts::ui {
namespace {

using testing::CommentApp;

TEST(MeasureCommands, KindsSetTheModeAndEveryIdOpensThePane) {
    CommentApp f;
    f.app.workspace.tools_panel_open = false;
    // A vertex left from an earlier drawing, which choosing a kind has to clear.
    tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.vertices = {{1, 1}};
    run_measure_command(area_scope(f.app), "measure.area");
    EXPECT_EQ(f.app.workspace.tools_pane, "measure");
    EXPECT_TRUE(f.app.workspace.tools_panel_open);
    // The 2 is MeasureKind::Area stored as the page tool's sub value; distance below gives 0.
    EXPECT_EQ(f.app.workspace.page_tool, (PageTool{PageToolKind::Measure, 2, 0}));
    EXPECT_TRUE(tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.vertices.empty());
    run_measure_command(area_scope(f.app), "measure.distance");
    EXPECT_EQ(f.app.workspace.page_tool, (PageTool{PageToolKind::Measure, 0, 0}));
    run_measure_command(area_scope(f.app), "measure.info");
    EXPECT_EQ(f.app.workspace.page_tool, (PageTool{PageToolKind::Measure, 0, 0}))
        << "the panel holds it";
}

// With no active tab the command returns before it looks up the name, so the page tool stays on
// Select while the pane still opens.
TEST(MeasureCommands, SnapWithoutADocumentOnlyOpensThePane) {
    App app = default_app();
    app.workspace.tools_panel_open = false;
    run_measure_command(area_scope(app), "measure.snap");
    EXPECT_EQ(app.workspace.tools_pane, "measure");
    EXPECT_TRUE(app.workspace.tools_panel_open);
    EXPECT_EQ(app.workspace.page_tool, PageTool::Select);
    EXPECT_FALSE(app.notice.notice);
    run_measure_command(area_scope(app), "measure.export");
    EXPECT_FALSE(app.notice.notice) << "the export does nothing without a tab";
}

}  // namespace
}  // namespace ts::ui

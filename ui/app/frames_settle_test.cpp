// The window shell draws while a frame leaves windows settling and then
// sleeps until input; every tool pane and side panel has to settle within a
// few frames, or the window would draw without end while the user does
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/tool_catalog.hpp"
#include "ui/app/workspace_mode.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

TEST(FramesSettle, EveryToolPaneAndSidePanelSettlesWithinAFewFrames) {
    AppFrames frames;
    testing::open_one_text_page(frames.app);
    frames.start();
    for (const engine::ToolGroup& group : engine::tool_groups()) {
        open_tools_pane(frames.app, group.id);
        EXPECT_LE(frames.frames_to_settle(8), 3) << "tools pane " << group.id;
    }
    for (std::size_t panel = 0; panel < kSidePanelCount; ++panel) {
        show_side_panel(frames.app.workspace, static_cast<std::uint8_t>(panel));
        EXPECT_LE(frames.frames_to_settle(8), 3)
            << "side panel " << side_panel_name(static_cast<SidePanel>(panel));
    }
}

}  // namespace
}  // namespace ts::ui

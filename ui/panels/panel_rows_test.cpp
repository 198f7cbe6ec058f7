// The rows of the tools panel and the side panel are found by assistive
// technology and the automation channel under the names the user reads,
// with their selected state, and a click where the widget tree puts one
// does what the row does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/tool_catalog.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/chrome/tool_choice.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/comments/stamp_list.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/recorded_widgets.hpp"

namespace ts::ui {
namespace {

struct RowCase {
    const char* where;
    std::function<void(App&)> show;
    WidgetRole role;
    std::string label;
    std::optional<bool> selected;
    // What a click on the row did; none where the test does not click.
    std::function<bool(const App&)> clicked;
};

TEST(PanelRows, TellTheWidgetTreeTheirNamesWhereAClickLands) {
    const engine::ToolGroup& protect = *engine::tool_group("protect");
    // A stamp whose name no other stamp shares.
    const auto stamps = standard_stamps();
    std::uint8_t stamp = 0;
    while (std::ranges::count(stamps, stamps[stamp].name, &StandardStamp::name) > 1) ++stamp;
    const RowCase cases[] = {
        {"tool catalog",
         [](App& app) {
             app.workspace.tools_panel_open = true;
             app.workspace.tools_pane.reset();
         },
         WidgetRole::Button, std::string(tr(engine::tool_group("comment")->title)), std::nullopt,
         [](const App& app) { return app.workspace.tools_pane == "comment"; }},
        {"tool catalog's view more",
         [](App& app) {
             app.workspace.tools_panel_open = true;
             app.workspace.tools_pane.reset();
             app.panels.tool_lists_expanded = false;
         },
         WidgetRole::Link, "View more", std::nullopt,
         [](const App& app) { return app.panels.tool_lists_expanded; }},
        {"tool group", [](App& app) { open_tools_pane(area_scope(app), "protect"); },
         WidgetRole::Button, std::string(tr(protect.sections.front().tools.front().label)),
         std::nullopt, nullptr},
        {"stamps", [](App& app) { open_tools_pane(area_scope(app), "stamp"); }, WidgetRole::Button,
         std::string(stamps[stamp].name), false,
         [stamp](const App& app) {
             return active_tool(app.workspace) == ActiveTool::Stamp &&
                    active_tool_kind(app.workspace) == stamp;
         }},
        {"page thumbnails",
         [](App& app) {
             show_side_panel(app.workspace, static_cast<std::uint8_t>(SidePanel::Pages));
         },
         WidgetRole::Button, "Page 1", false, nullptr},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.where);
        AppFrames frames;
        testing::open_one_text_page(frames.app);
        c.show(frames.app);
        frames.start();
        frames.frames_until_idle(std::chrono::milliseconds(50), 30);
        const testing::RecordedWidgets shown =
            testing::recorded_widgets(frames.shell.context().imgui(), [&] { frames.frame(); });
        const WidgetNode* row = shown.only(c.role, c.label);
        EXPECT_NE(row, nullptr) << c.label;
        if (row == nullptr) continue;
        EXPECT_TRUE(row->clickable && row->focusable);
        EXPECT_EQ(row->selected, c.selected);
        if (!c.clicked) continue;
        frames.shell.click(testing::centre_of(*row));
        frames.frames_until_idle(std::chrono::milliseconds(50), 30);
        EXPECT_TRUE(c.clicked(frames.app));
    }
}

}  // namespace
}  // namespace ts::ui

// Every tool the tools panel shows as "Ready" works: run as a user would on
// an open page, none of them reaches a stand-in that says it is not built
// (every stand-in writes "not built yet" to the log where the user stops).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tool_catalog.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/standins/not_built.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/log_lines.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

// Whether running the command on an open page (and `then`, when given),
// and the frames after it, reach a stand-in.
bool reaches_a_stand_in(std::string_view command, const std::function<void(App&)>& then = nullptr) {
    testing::LogLines log(base::LogLevel::info);
    AppFrames frames;
    App& app = frames.app;
    testing::open_one_text_page(app);
    // A file dialog answers as if cancelled.
    app.transfers.preset_file_answer = std::vector<std::string>{};
    frames.start();
    run_command(app, command);
    if (then) then(app);
    for (int i = 0; i < 3; ++i) frames.frame();
    return !log.with("not built yet").empty();
}

template <typename Visit>
void each_tool(Visit visit) {
    for (const engine::ToolGroup& group : engine::tool_groups())
        for (const engine::ToolSection& section : group.sections)
            for (const engine::Tool& tool : section.tools) visit(tool);
}

TEST(ReadyTools, NoToolShownReadyReachesAStandIn) {
    each_tool([](const engine::Tool& tool) {
        if (tool.status.kind != engine::ToolStatus::Kind::Ready || tool_not_built(tool.command))
            return;
        EXPECT_FALSE(reaches_a_stand_in(tool.command))
            << tool.command << " (" << tool.label << ") shows Ready";
    });
}

TEST(ReadyTools, TheCheckSeesAStandInsNotice) {
    // A tool still listed as not built, whose run ends in a stand-in's
    // notice: the check hears it; the same tool alone does not.
    EXPECT_TRUE(reaches_a_stand_in("actions.optimize_scans",
                                   [](App& app) { not_built(app.notice, "Optimizing scans"); }));
    EXPECT_FALSE(reaches_a_stand_in("actions.optimize_scans"));
}

}  // namespace
}  // namespace ts::ui

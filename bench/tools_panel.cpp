// One frame of the "All tools" list (expanded, 23 rows), of the Redact a PDF
// pane (its list, the marks footer) and of an empty window in the same
// context: each panel's cost is its frame less the empty one.
#include "ui/testing/docked_panels.hpp"

#include <benchmark/benchmark.h>

#include <functional>

#include "ui/app/app.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts::ui;

void run_frames(benchmark::State& state, const std::function<void(App&)>& prepare, bool panel) {
    testing::WidgetFrame ui(false, ImVec2(320.0f, 1000.0f));
    App app = default_app();
    prepare(app);
    const auto body = [&] {
        if (panel) show_tools_panel(app, theme_palette(ui.context()));
    };
    for (int i = 0; i < 3; ++i) ui.frame(body);  // glyphs and icons baked
    for (auto _ : state) ui.frame(body);
}

void BM_EmptyFrame(benchmark::State& state) {
    run_frames(
        state, [](App&) {}, false);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_CatalogFrame(benchmark::State& state) {
    run_frames(
        state, [](App& app) { app.panels.tool_lists_expanded = true; }, true);
}
BENCHMARK(BM_CatalogFrame)->Unit(benchmark::kMicrosecond);

void BM_RedactPaneFrame(benchmark::State& state) {
    run_frames(
        state, [](App& app) { app.workspace.tools_pane = "redact"; }, true);
}
BENCHMARK(BM_RedactPaneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

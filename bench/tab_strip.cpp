// One frame of the tab strip with 100 open documents (widths, cap walk,
// scrolled list, every tab drawn) beside one frame of ImGui::BeginTabBar
// with 100 items, both in a 1600-point window.
#include "ui/chrome/tab_strip.hpp"

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "ui/preferences/tab_strip_calls.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/theme/palette.hpp"

namespace {

using namespace ts::ui;

// Two tab bars are drawn through the same shell and the same strip_window, so the cost of the
// frame and its window weighs on both alike. The loops time whole frames, not the tab code alone;
// documents and titles are prepared before them.
constexpr int kTabs = 100;

void strip_window(const std::function<void()>& body) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1600.0f, 38.0f));
    // Begin's result can be ignored because End must be called whatever it returns.
    ImGui::Begin("strip", nullptr, ImGuiWindowFlags_NoDecoration);
    body();
    ImGui::End();
}

void BM_TabStrip(benchmark::State& state) {
    AppFrames frames;
    for (int i = 0; i < kTabs; ++i) frames.add_document(fmt::format("Quarterly report {}.pdf", i));
    // Counted from 0, this is the 51st tab, with 50 before it and 49 after.
    frames.app.documents.active_tab = 50;
    frames.start();
    std::optional<std::string> chosen;
    for (auto _ : state) {
        frames.shell.frame([&](ShellContext& context) {
            strip_window([&] {
                tab_strip_body(
                    frames.app.documents, frames.app.combine, frames.app.chrome, context,
                    theme_palette(context.imgui()),
                    tab_strip_calls(area_scope(frames.app), frames.app.chrome, context, chosen));
            });
        });
    }
}
BENCHMARK(BM_TabStrip)->Unit(benchmark::kMicrosecond);

void BM_ImGuiTabBar(benchmark::State& state) {
    AppFrames frames;
    frames.start();
    std::vector<std::string> titles;
    // The same titles as in BM_TabStrip, so the texts are equally wide, and formatted here to stay
    // out of the timing.
    for (int i = 0; i < kTabs; ++i) titles.push_back(fmt::format("Quarterly report {}.pdf", i));
    for (auto _ : state) {
        frames.shell.frame([&](ShellContext&) {
            strip_window([&] {
                // The scroll policy keeps tabs at their width instead of shrinking them to fit.
                // EndTabBar belongs inside the branch: it may be called only when BeginTabBar
                // returned true.
                if (ImGui::BeginTabBar("tabs", ImGuiTabBarFlags_FittingPolicyScroll)) {
                    for (const std::string& title : titles) {
                        // True only for the selected tab, whose contents would go before
                        // EndTabItem; the other tabs are still submitted by the call itself.
                        if (ImGui::BeginTabItem(title.c_str())) ImGui::EndTabItem();
                    }
                    ImGui::EndTabBar();
                }
            });
        });
    }
}
BENCHMARK(BM_ImGuiTabBar)->Unit(benchmark::kMicrosecond);

}  // namespace

// One idle frame of the App (per-frame logic and drawing, 20 open tabs)
// beside a plain Dear ImGui frame with the same panel windows.
#include <benchmark/benchmark.h>

#include "ui/testing/app_frames.hpp"

namespace {

// Measures the App's frame against a baseline of bare windows, so the difference is the cost of
// the App's own work. Setup and the first start happen before the timed loops, and what the shell
// has sent is cleared after each App frame so that it does not carry over into the next.
void BM_AppIdleFrame(benchmark::State& state) {
    ts::ui::AppFrames frames;
    for (int i = 0; i < 20; ++i) frames.add_document("document " + std::to_string(i) + ".pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    for (auto _ : state) {
        frames.frame();
        frames.shell.sent().clear();
    }
}
BENCHMARK(BM_AppIdleFrame);

void panel(const char* id, ImVec2 pos, ImVec2 size) {
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSize(size);
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    // The child fills what is left of the window. ImGui wants EndChild and End called whatever
    // their Begin returned, so neither result is tested.
    ImGui::BeginChild("##panel-content", ImGui::GetContentRegionAvail());
    ImGui::EndChild();
    ImGui::End();
}

void BM_PlainImGuiFrame(benchmark::State& state) {
    ts::ui::FakeShell shell;
    const auto body = [](ts::ui::ShellContext&) {
        // The four panels tile 1440 by 920 without gaps: 38 + 48 = 86 above, 86 + 834 = 920 down,
        // 1392 + 48 = 1440 across.
        panel("tab_strip", ImVec2(0, 0), ImVec2(1440, 38));
        panel("mode_bar", ImVec2(0, 38), ImVec2(1440, 48));
        panel("rail", ImVec2(1392, 86), ImVec2(48, 834));
        panel("central", ImVec2(0, 86), ImVec2(1392, 834));
    };
    // An untimed first frame creates the windows, leaving only repeat frames to the loop.
    shell.frame(body);
    for (auto _ : state) shell.frame(body);
}
BENCHMARK(BM_PlainImGuiFrame);

}  // namespace

// One frame of the dock area for the default layout (tools, document view,
// inspector) beside the same three panels cut by PanelLayout, and one frame
// of the largest tree the model allows (8,191 nodes, empty groups but for
// the three panels), all in a 1440 × 920 display with empty bodies; and the
// default layout's frame while the tools tab is dragged over the inspector,
// its target searched and its preview painted.
#include "ui/docking/dock_area.hpp"

#include <benchmark/benchmark.h>

#include "dock/validate.hpp"
#include "ui/docking/dock_layout.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/panels/panel_layout.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/memory.hpp"

namespace {

using namespace ts::ui;
using ts::dock::DockNode;

class EmptyViewer : public DockPanelViewer {
  public:
    void panel_body(PanelId) override { ImGui::Dummy(ImGui::GetContentRegionAvail()); }
};

void host_window(const std::function<void()>& body) {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    body();
    ImGui::End();
}

void run_dock_frames(benchmark::State& state, const ts::dock::Layout& layout,
                     std::optional<ImVec2> held_pointer = std::nullopt) {
    AppFrames frames;
    frames.start();
    if (held_pointer) {
        memory_insert(frames.shell.context().imgui(), dock_child_id(dock_id(), "drag"),
                      PanelDrag{{20, 13}, {0, 0, 272, 920}, {20, 13}, PanelId::Tools});
    }
    const DockStyle style = app_dock_style(theme_palette(frames.shell.context().imgui()));
    const PanelCallbacks callbacks{panel_title, panel_capabilities, panel_size_limits};
    EmptyViewer viewer;
    for (auto _ : state) {
        // The button stays down: every frame continues the drag.
        if (held_pointer) frames.shell.click(*held_pointer);
        frames.shell.frame([&](ShellContext&) {
            host_window([&] {
                benchmark::DoNotOptimize(
                    show_dock_area(dock_id(), layout, style, callbacks, viewer, true));
            });
        });
    }
    if (held_pointer &&
        !memory_get<PanelDrag>(frames.shell.context().imgui(), dock_child_id(dock_id(), "drag"))) {
        state.SkipWithError("the drag ended during the frames");
    }
}

void BM_DockAreaDefault(benchmark::State& state) {
    run_dock_frames(state, default_dock_layout().layout);
}
BENCHMARK(BM_DockAreaDefault)->Unit(benchmark::kMicrosecond);

void BM_DockAreaDraggingTab(benchmark::State& state) {
    // The left quarter of the inspector at the right of the display.
    run_dock_frames(state, default_dock_layout().layout, ImVec2{1440 - 330 + 40, 400});
}
BENCHMARK(BM_DockAreaDraggingTab)->Unit(benchmark::kMicrosecond);

void BM_PanelLayoutThreePanels(benchmark::State& state) {
    AppFrames frames;
    frames.start();
    for (auto _ : state) {
        frames.shell.frame([&](ShellContext&) {
            const ImVec2 display = ImGui::GetIO().DisplaySize;
            PanelLayout layout(ViewportRect{{0, 0}, display});
            layout.begin_right_resizable("inspector", {330, 260, 520}, {});
            ImGui::Dummy(ImGui::GetContentRegionAvail());
            layout.end();
            layout.begin_right_resizable("tools", {272, 240, 520}, {});
            ImGui::Dummy(ImGui::GetContentRegionAvail());
            layout.end();
            layout.begin_central("canvas", {});
            ImGui::Dummy(ImGui::GetContentRegionAvail());
            layout.end();
        });
    }
}
BENCHMARK(BM_PanelLayoutThreePanels)->Unit(benchmark::kMicrosecond);

DockNode balanced(int depth, int& leaf) {
    if (depth == 0) {
        const int index = leaf++;
        if (index < 3) return ts::dock::tabs_node({static_cast<PanelId>(index)});
        return DockNode{};
    }
    const auto axis = depth % 2 ? ts::dock::SplitAxis::Horizontal : ts::dock::SplitAxis::Vertical;
    DockNode first = balanced(depth - 1, leaf);
    return ts::dock::split_node(axis, {}, std::move(first), balanced(depth - 1, leaf));
}

void BM_DockAreaLargest(benchmark::State& state) {
    ts::dock::Layout layout;
    int leaf = 0;
    layout.root = balanced(12, leaf);  // 8,191 nodes
    if (!ts::dock::validate_layout(layout)) {
        state.SkipWithError("the layout does not validate");
        return;
    }
    run_dock_frames(state, layout);
}
BENCHMARK(BM_DockAreaLargest)->Unit(benchmark::kMillisecond);

}  // namespace

// Icons and shared widgets: an icon drawn from the texture cache, the first
// rasterisation of an icon, shortening a long path beside one plain text
// measurement, and the right-to-left label from its cache and without it.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <string>

#include "ui/theme/icons.hpp"
#include "ui/theme/svg_raster.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/rtl_label.hpp"
#include "ui/widgets/text_fit.hpp"

namespace {

using namespace ts::ui;

constexpr int kIconsPerFrame = 100;

// Per icon: a frame of 100 icons, all answered from the cache.
void BM_IconImageCacheHit(benchmark::State& state) {
    testing::WidgetFrame ui;
    const auto frame = [&] {
        ui.frame([&] {
            for (int i = 0; i < kIconsPerFrame; ++i) {
                const float x = 30.0f * static_cast<float>(i % 20);
                const float y = 30.0f * static_cast<float>(i / 20);
                icon_image(ImRect(x, y, x + 26, y + 26), "search", 13.0f, Color32{60, 60, 60, 255});
            }
        });
    };
    frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * kIconsPerFrame);
}
BENCHMARK(BM_IconImageCacheHit)->Unit(benchmark::kMicrosecond);

// The rasterisation behind a cache miss: an icon at 26 points (1 and 1.5
// pixels per point), a simple one and a detailed one.
void BM_IconFirstRaster(benchmark::State& state, const char* name, int pixels) {
    const std::string& svg = *load_icon_set().icons.at(name);
    for (auto _ : state) benchmark::DoNotOptimize(rasterize_svg(svg, pixels, pixels));
}
BENCHMARK_CAPTURE(BM_IconFirstRaster, x_26px, "x", 26)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IconFirstRaster, settings_26px, "settings", 26)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IconFirstRaster, settings_39px, "settings", 39)->Unit(benchmark::kMicrosecond);

std::string long_path() {
    std::string path = "/home/user";
    while (path.size() < 300) path += fmt::format("/folder-{}", path.size());
    return path.substr(0, 300);
}

void BM_ElideLongPath(benchmark::State& state) {
    testing::WidgetFrame ui;
    const std::string path = long_path();
    ui.frame([&] {
        for (auto _ : state) {
            benchmark::DoNotOptimize(
                elide_text(ImGui::GetWindowDrawList(), ImVec2(10, 10), path, {13.0f}, {}, 240));
        }
    });
}
BENCHMARK(BM_ElideLongPath)->Unit(benchmark::kMicrosecond);

void BM_CalcTextSizeOfPath(benchmark::State& state) {
    testing::WidgetFrame ui;
    const std::string path = long_path();
    ui.frame([&] {
        for (auto _ : state) benchmark::DoNotOptimize(ImGui::CalcTextSize(path.c_str()));
    });
}
BENCHMARK(BM_CalcTextSizeOfPath);

const std::string kRtlText =
    "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d6\u05d4 \u05d8\u05e7\u05e1\u05d8 "
    "\u05d0\u05e8\u05d5\u05da \u05de\u05d0\u05d5\u05d3 \u05e9\u05e6\u05e8\u05d9\u05da "
    "\u05dc\u05e9\u05d1\u05d5\u05e8 \u05dc\u05db\u05de\u05d4 \u05e9\u05d5\u05e8\u05d5\u05ea";

constexpr int kLabelsPerFrame = 20;

// Per label: frames of 20 labels in a narrow child, all from the cache.
void BM_WrappedRtlLabelHit(benchmark::State& state) {
    testing::WidgetFrame ui;
    const auto frame = [&] {
        ui.frame([&] {
            ImGui::BeginChild("label", ImVec2(160, 400));
            for (int i = 0; i < kLabelsPerFrame; ++i) {
                ImGui::SetCursorPos(ImVec2(0, 0));
                wrapped_rtl_label(kRtlText, {13.0f}, {0, 0, 0, 255}, false);
            }
            ImGui::EndChild();
        });
    };
    frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * kLabelsPerFrame);
}
BENCHMARK(BM_WrappedRtlLabelHit)->Unit(benchmark::kMicrosecond);

// Per label: every label a new text (a counter in it), so each breaks its
// lines anew.
void BM_WrappedRtlLabelMiss(benchmark::State& state) {
    testing::WidgetFrame ui;
    int n = 0;
    const auto frame = [&] {
        ui.frame([&] {
            ImGui::BeginChild("label", ImVec2(160, 400));
            for (int i = 0; i < kLabelsPerFrame; ++i) {
                ImGui::SetCursorPos(ImVec2(0, 0));
                wrapped_rtl_label(fmt::format("{} {}", kRtlText, ++n), {13.0f}, {0, 0, 0, 255},
                                  false);
            }
            ImGui::EndChild();
        });
    };
    frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * kLabelsPerFrame);
}
BENCHMARK(BM_WrappedRtlLabelMiss)->Unit(benchmark::kMicrosecond);

}  // namespace

// One headless frame with 200 custom buttons (response, hover and press
// animation, blended background, text) beside 200 ImGui::Button; and the
// palette lookup every custom widget starts with, and the sweep of the
// toolkit's per-widget memory.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <string>
#include <vector>

#include "base/testing/heap_meter.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/text.hpp"

namespace {

using namespace ts::ui;

constexpr int kButtons = 200;
// 200 buttons at ten to a row make 20 rows, which must fit the 1600 by 1200 display the benchmarks
// open.
constexpr int kPerRow = 10;

// Every button on screen, ten to a row, so neither kind is clipped away.
void begin_grid() {
    // The window opened here is left open: the caller draws its buttons and then calls ImGui::End
    // itself.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("buttons", nullptr, ImGuiWindowFlags_NoDecoration);
}

void next_cell(int i) {
    // Indexes 0, 10, 20 and so on skip SameLine and so begin a new row.
    if (i % kPerRow != 0) ImGui::SameLine();
}

// Built once, on the first call, and shared by both button benchmarks, so later frames format no
// strings. The labels differ from one another, which also keeps the ImGui::Button IDs apart.
const std::vector<std::string>& labels() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kButtons; ++i) out.push_back(fmt::format("Button {}", i));
        return out;
    }();
    return all;
}

// The order matters: the text size fixes the rectangle, the response to that rectangle drives the
// animation, and the background is drawn before the text so that the text lies on top.
void custom_button(ImGuiContext* context, const ThemePalette& palette, const std::string& label,
                   bool selected) {
    const FontId font{13.0f, FontFamily::Proportional};
    const ImVec2 text = text_size(font, label);
    // The added 20 and 10 are padding for both sides together. The text is therefore drawn 10 to
    // the right of and 5 below the rectangle's corner.
    const Response response = interact(label.c_str(), ImVec2(text.x + 20.0f, text.y + 10.0f));
    const ButtonAnim anim = chrome_button_anim(context, response);
    ImDrawList* list = ImGui::GetWindowDrawList();
    blend_theme_colors(list, palette, anim.hover, anim.down, response.rect, palette.radius,
                       selected);
    draw_text(list, font, ImVec2(response.rect.Min.x + 10.0f, response.rect.Min.y + 5.0f),
              to_imgui(palette.text_primary), label);
}

void BM_CustomButtons(benchmark::State& state) {
    testing::HeadlessImGui imgui(ts::ui::install_fonts(0), ImVec2(1600.0f, 1200.0f));
    apply_theme(imgui.context(), false);
    for (auto _ : state) {
        imgui.frame([&] {
            begin_grid();
            // Looked up once a frame and passed to all 200 buttons, so the lookup hardly weighs on
            // the time per button.
            const ThemePalette palette = theme_palette(imgui.context());
            for (int i = 0; i < kButtons; ++i) {
                next_cell(i);
                // Every seventh button is drawn selected, 0 to 196, which makes 29 of the 200.
                custom_button(imgui.context(), palette, labels()[i], i % 7 == 0);
            }
            ImGui::End();
        });
    }
}
BENCHMARK(BM_CustomButtons)->Unit(benchmark::kMicrosecond);

// Context, theme, display size and grid match the custom benchmark, so the difference in time
// comes from the buttons and the one palette lookup.
void BM_ImGuiButtons(benchmark::State& state) {
    testing::HeadlessImGui imgui(ts::ui::install_fonts(0), ImVec2(1600.0f, 1200.0f));
    apply_theme(imgui.context(), false);
    for (auto _ : state) {
        imgui.frame([&] {
            begin_grid();
            for (int i = 0; i < kButtons; ++i) {
                next_cell(i);
                ImGui::Button(labels()[i].c_str());
            }
            ImGui::End();
        });
    }
}
BENCHMARK(BM_ImGuiButtons)->Unit(benchmark::kMicrosecond);

void BM_ThemePalette(benchmark::State& state) {
    testing::HeadlessImGui imgui;
    apply_theme(imgui.context(), true);
    (void)theme_palette(imgui.context());
    // Read after one untimed lookup, so an allocation on first use is not held against the loop.
    // Any allocation in any later round changes the counter and turns the run into an error.
    const std::size_t before = ts::base::testing::heap_allocations;
    for (auto _ : state) benchmark::DoNotOptimize(theme_palette(imgui.context()));
    if (ts::base::testing::heap_allocations != before) state.SkipWithError("theme_palette allocated");
}
BENCHMARK(BM_ThemePalette);

// The sweep that drops the memory of widgets no longer drawn, over as many
// entries as the argument, all still drawn (nothing dropped): its cost
// every 120th frame.
void BM_ContextMemorySweep(benchmark::State& state) {
    testing::HeadlessImGui imgui;
    const auto entries = static_cast<int>(state.range(0));
    imgui.frame([&] {
        for (int i = 0; i < entries; ++i)
            memory_insert(imgui.context(), memory_id(fmt::format("w{}", i)), 0.0f);
    });
    for (auto _ : state) sweep_context_memory(imgui.context());
    // Counted after the sweeps, so a number below the argument would show that entries had been
    // dropped and the timing covers less than intended.
    state.counters["entries"] = static_cast<double>(context_memory(imgui.context()).values.size());
}
BENCHMARK(BM_ContextMemorySweep)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

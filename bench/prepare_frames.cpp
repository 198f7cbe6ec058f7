// A frame of the page painter over a page holding 2,000 field widgets,
// with Prepare Form's gestures and frames on, beside the same frame with
// Prepare Form off: the difference is what Prepare Form costs per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

constexpr std::size_t kWidgets = 2'000;

// 40 columns of 50 small text fields on a 600 × 800 page, every field named
// "form.row{n}" so the plates are laid out.
std::shared_ptr<const std::vector<forms::FormField>> many_fields() {
    auto fields = std::make_shared<std::vector<forms::FormField>>();
    for (std::size_t i = 0; i < kWidgets; ++i) {
        forms::FormField field;
        field.name = "form.row" + std::to_string(i);
        forms::FieldWidget w;
        w.page = 0;
        const double x = 5 + double(i % 40) * 14.5, y = 10 + double(i / 40) * 15.5;
        w.rect = {x, y, x + 13, y + 12};
        field.widgets.push_back(w);
        fields->push_back(std::move(field));
    }
    return fields;
}

void run_frames(benchmark::State& state, bool prepare_on) {
    ui::testing::ToolFrames frames;
    // As the window's renderers do: a page of plates needs more than 65,536 vertices.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    PrepareState prepare_state;
    PrepareInputs prepare{prepare_state, many_fields()};
    prepare_state.selected = SelectedWidget{"form.row5", 0};
    if (prepare_on) frames.prepare = &prepare;
    frames.lay_out({ui::testing::page_of(600, 800)});
    float x = 100;
    for (auto _ : state) {
        x = x > 500 ? 100 : x + 3;  // a moving pointer over the widgets
        benchmark::DoNotOptimize(frames.frame(ViewPoint{x, 300}, false).VtxBuffer.Size);
    }
}

void BM_PageFramePrepareOff(benchmark::State& state) { run_frames(state, false); }
void BM_PageFramePrepareOn(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_PageFramePrepareOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFramePrepareOn)->Unit(benchmark::kMicrosecond);

}  // namespace

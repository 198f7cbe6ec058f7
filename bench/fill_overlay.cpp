// A frame of the page painter over a page holding 2,000 widgets whose new
// values wait for a fresh page image (text fields, check boxes and 20-row
// list boxes), beside the same frame without the filling overlay: the
// difference is what the overlay costs per frame.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/forms/form_fill_overlay.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

constexpr std::size_t kStaleWidgets = 2'000;

// 40 columns of 50 small widgets on a 600 × 800 page, a third each of text
// fields, ticked check boxes and list boxes of 20 options.
std::vector<forms::FormField> stale_fields() {
    std::vector<forms::FormField> fields;
    for (std::size_t i = 0; i < kStaleWidgets; ++i) {
        forms::FormField field;
        field.name = "form.row" + std::to_string(i);
        forms::FieldWidget w;
        w.page = 0;
        const double x = 5 + double(i % 40) * 14.5, y = 10 + double(i / 40) * 15.5;
        w.rect = {x, y, x + 13, y + 12};
        switch (i % 3) {
            case 0:
                field.kind = forms::FieldKind::Text;
                field.value = {"Ada"};
                field.default_appearance = "/Helv 8 Tf 0 g";
                break;
            case 1:
                field.kind = forms::FieldKind::CheckBox;
                field.value = {"Yes"};
                break;
            default:
                field.kind = forms::FieldKind::List;
                for (int o = 0; o < 20; ++o)
                    field.options.push_back({std::to_string(o), "Option " + std::to_string(o)});
                field.value = {"7"};
                w.list_layout = forms::ListBoxLayout{6, 0.5, 3.0, 2.5};  // three rows show
                break;
        }
        field.widgets.push_back(w);
        fields.push_back(std::move(field));
    }
    return fields;
}

void run_fill_frames(benchmark::State& state, bool overlay_on) {
    ui::testing::ToolFrames frames;
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    const std::vector<forms::FormField> fields = stale_fields();
    std::set<std::pair<std::string, std::uint64_t>> stale;
    for (const forms::FormField& field : fields) stale.insert({field.name, 0});
    FormFillInputs inputs;
    inputs.fields = fields;
    inputs.stale = &stale;
    inputs.filling = true;
    if (overlay_on) frames.form_fill = &inputs;
    frames.lay_out({ui::testing::page_of(600, 800)});
    float x = 100;
    for (auto _ : state) {
        x = x > 500 ? 100 : x + 3;  // a moving pointer over the widgets
        benchmark::DoNotOptimize(frames.frame(ViewPoint{x, 300}, false).VtxBuffer.Size);
    }
}

void BM_PageFrameFillOverlayOff(benchmark::State& state) { run_fill_frames(state, false); }
void BM_PageFrameFillOverlayOn(benchmark::State& state) { run_fill_frames(state, true); }
BENCHMARK(BM_PageFrameFillOverlayOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFrameFillOverlayOn)->Unit(benchmark::kMicrosecond);

}  // namespace

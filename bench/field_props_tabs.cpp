// The Calculate tab of a text field in a form of 100,000 fields, summing a
// thousand of them: every other field is a candidate of the checklist, and
// the frame must stay as quick as the few rows that fit on the page. Beside
// it, an empty frame of the same context, the floor of any frame.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/forms/field_properties_dialog.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

constexpr std::size_t kOtherFields = 100'000;
constexpr std::size_t kSummed = 1'000;

FieldPropertiesState calculated_field() {
    FieldPropertiesState state;
    state.kind = forms::FieldKind::Text;
    state.tab = FieldPropertiesTab::Calculate;
    forms::FieldCalculation::Simple sum;
    for (std::size_t i = 0; i < kOtherFields; ++i) {
        state.other_field_names.push_back("row" + std::to_string(i) + ".amount");
        if (i % (kOtherFields / kSummed) == 0) sum.fields.push_back(state.other_field_names.back());
    }
    state.calculation.value = std::move(sum);
    keep_as_opened(state);
    return state;
}

void BM_CalculateTabOfAHundredThousandFields(benchmark::State& run) {
    testing::WidgetFrame ui{false, ImVec2(700.0f, 760.0f)};
    FieldPropertiesState state = calculated_field();
    const auto frame = [&] {
        ui.frame([&] { field_properties_dialog_ui(state, light_palette()); });
    };
    for (int i = 0; i < 3; ++i) frame();
    for (auto _ : run) frame();
    run.counters["candidates"] = static_cast<double>(kOtherFields);
}
BENCHMARK(BM_CalculateTabOfAHundredThousandFields)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& run) {
    testing::WidgetFrame ui{false, ImVec2(700.0f, 760.0f)};
    for (int i = 0; i < 3; ++i) ui.frame([] {});
    for (auto _ : run) ui.frame([] {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

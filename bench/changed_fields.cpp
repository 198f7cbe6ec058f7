// After a form-field edit the interface pairs every field before and after
// by full name to find the pages to draw again: a 5,000-field form where one
// value changed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/editing/edit_redraw.hpp"

namespace {

using namespace ts;

std::vector<forms::FormField> form(std::size_t count) {
    std::vector<forms::FormField> fields(count);
    for (std::size_t i = 0; i < count; ++i) {
        fields[i].name = "page" + std::to_string(i / 50) + ".field" + std::to_string(i);
        fields[i].value = {"value"};
        forms::FieldWidget widget;
        widget.page = i / 50;
        widget.rect = {10, 10.0 * static_cast<double>(i % 50), 100, 20};
        fields[i].widgets = {widget};
    }
    return fields;
}

void BM_ChangedFields(benchmark::State& state) {
    const std::vector<forms::FormField> before = form(static_cast<std::size_t>(state.range(0)));
    std::vector<forms::FormField> after = before;
    after[after.size() / 2].value = {"changed"};
    for (auto _ : state) {
        ui::FieldChanges changes = ui::changed_fields(before, after);
        benchmark::DoNotOptimize(changes);
    }
}
BENCHMARK(BM_ChangedFields)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

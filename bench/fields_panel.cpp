// The Fields tab over a form of 100,000 fields on 1,000 pages (100 a page,
// their tab positions in reverse), in Prepare Form mode with two rows
// selected: an empty frame of the same window for comparison; a frame as
// it comes while nothing changes (the sorted list taken from the cache,
// only the visible rows drawn); and the frame after an edit, which sorts
// and groups the list again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/panels/fields_tab.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

constexpr std::size_t kFields = 100'000;
constexpr std::size_t kPerPage = 100;

struct FieldsBench {
    testing::WidgetFrame ui{false, ImVec2(360.0f, 900.0f)};
    engine::Session session;
    FieldsPanelCache cache;
    PrepareState state;
    std::optional<NavRequest> navigate;
    std::optional<engine::DocumentEdit> edit;

    FieldsBench() {
        session.id = 1;
        std::vector<forms::FormField> fields(kFields);
        auto& summary = session.structure.inspected;
        summary.form_fields.resize(kFields);
        for (std::size_t page = 0; page < kFields / kPerPage; ++page)
            summary.pages.push_back({std::to_string(page + 1)});
        for (std::size_t i = 0; i < kFields; ++i) {
            const std::string name =
                "form.section" + std::to_string(i / 1000) + ".field" + std::to_string(i);
            fields[i].name = name;
            forms::FieldWidget widget;
            widget.page = i / kPerPage;
            widget.tab_index = kFields - i;
            fields[i].widgets.push_back(widget);
            inspect::InspectField& entry = summary.form_fields[i];
            entry.full_name = name;
            entry.page_index = i / kPerPage;
            entry.rect = inspect::Rect{10, 10, 200, 30};
            if (i % 3 == 0) entry.value = "A value of some length " + std::to_string(i);
        }
        session.form_fields =
            std::make_shared<const std::vector<forms::FormField>>(std::move(fields));
        state.selected = SelectedWidget{"form.section0.field5", 0};
        state.also_selected = {SelectedWidget{"form.section0.field7", 0}};
        for (int i = 0; i < 3; ++i) frame();
    }
    void frame() {
        ui.frame([&] {
            form_fields_panel_ui(light_palette(), cache, session, true, state, navigate, edit);
        });
    }
};

void BM_EmptyFrame(benchmark::State& run) {
    testing::WidgetFrame ui{false, ImVec2(360.0f, 900.0f)};
    for (auto _ : run) ui.frame([] {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_FieldsPanelFrame(benchmark::State& run) {
    FieldsBench bench;
    for (auto _ : run) bench.frame();
}
BENCHMARK(BM_FieldsPanelFrame)->Unit(benchmark::kMicrosecond);

void BM_FieldsPanelFrameAfterEdit(benchmark::State& run) {
    FieldsBench bench;
    for (auto _ : run) {
        bench.session.edit_count += 1;
        bench.frame();
    }
}
BENCHMARK(BM_FieldsPanelFrameAfterEdit)->Unit(benchmark::kMillisecond);

}  // namespace

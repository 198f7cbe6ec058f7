// One frame of the page grid over a 2,000-page document aimed at its
// middle, beside an empty frame of the same context and window size. The
// grid lays its cards out from their index and draws only the cards in
// view; the frame also counts the thumbnails it asked for.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/canvas/tab_state.hpp"
#include "ui/organize/organize_page_grid.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

constexpr std::size_t kGridPages = 2'000;

void BM_PageGridFrame(benchmark::State& state) {
    testing::WidgetFrame ui(false, ImVec2(1280.0f, 900.0f));
    std::vector<PageInfo> pages(kGridPages, PageInfo{0, 0, 612, 792, 612, 792, 0, ""});
    DocumentTab tab = new_tab(1, pages, {});
    tab.page_grid = true;
    tab.page_grid_target = kGridPages / 2;
    std::size_t asked = 0;
    const auto body = [&] {
        show_page_grid({tab, true});
        asked = tab.caches.wanted_pages.size();
        tab.caches.wanted_pages.clear();
    };
    for (int i = 0; i < 3; ++i) ui.frame(body);
    for (auto _ : state) ui.frame(body);
    state.counters["thumbnails_asked"] = static_cast<double>(asked);
}
BENCHMARK(BM_PageGridFrame)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    testing::WidgetFrame ui(false, ImVec2(1280.0f, 900.0f));
    for (auto _ : state) ui.frame([] {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

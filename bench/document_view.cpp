// The document view's per-frame layout: 10,000 pages of mixed sizes laid out
// as the view does every frame (storage reused), in each arrangement.
#include <benchmark/benchmark.h>

#include <vector>

#include "ui/canvas/page_layout.hpp"

namespace {

using namespace ts::ui;

std::vector<PageInfo> document(std::size_t n) {
    std::vector<PageInfo> pages(n);
    for (std::size_t i = 0; i < n; ++i) {
        PageInfo& p = pages[i];
        const bool landscape = i % 7 == 3;
        p.x1 = p.width = landscape ? 842 : 595;
        p.y1 = p.height = landscape ? 595 : 842;
    }
    return pages;
}

void layout_frame(benchmark::State& state, bool two_up, bool cover, ZoomMode mode) {
    const auto pages = document(10'000);
    ViewState view = new_view_state(pages, {1.0f, mode, two_up, true});
    view.cover_page = cover;
    view.viewport_size = {1200, 800};
    view.current_page = 5'000;
    PageLayout layout;
    for (auto _ : state) {
        layout_pages(view, pages, layout);
        benchmark::DoNotOptimize(layout.page_rects.data());
    }
}

void BM_LayoutSingleFitWidth(benchmark::State& s) {
    layout_frame(s, false, false, ZoomMode::FitWidth);
}
void BM_LayoutSingleCustom(benchmark::State& s) { layout_frame(s, false, false, ZoomMode::Custom); }
void BM_LayoutTwoUpFitPage(benchmark::State& s) { layout_frame(s, true, false, ZoomMode::FitPage); }
void BM_LayoutCoverFitHeight(benchmark::State& s) {
    layout_frame(s, true, true, ZoomMode::FitHeight);
}

BENCHMARK(BM_LayoutSingleFitWidth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutSingleCustom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutTwoUpFitPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutCoverFitHeight)->Unit(benchmark::kMicrosecond);

}  // namespace

// The document view per frame: the layout of 10,000 pages of mixed sizes
// (storage reused) in each arrangement, the check that finds an unchanged
// layout, and a whole headless frame of the page area.
#include <benchmark/benchmark.h>

#include <vector>

#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/page_view_area.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/theme/icon_textures.hpp"
#include "ui/theme/testing/software_frame.hpp"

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
        layout.source.reset();  // lays out anew, as after a zoom
        layout_pages(view, pages, layout);
        benchmark::DoNotOptimize(layout.page_rects.data());
    }
}

void BM_LayoutUnchanged(benchmark::State& state) {
    const auto pages = document(10'000);
    ViewState view = new_view_state(pages, {1.0f, ZoomMode::FitWidth, false, true});
    view.viewport_size = {1200, 800};
    PageLayout layout;
    layout_pages(view, pages, layout);
    for (auto _ : state) {
        layout_pages(view, pages, layout);
        benchmark::DoNotOptimize(layout.page_rects.data());
    }
}
BENCHMARK(BM_LayoutUnchanged)->Unit(benchmark::kMicrosecond);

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

// One headless frame of the page area with 100 textured pages in view, and
// beside it the same frame drawing just 100 textured quads.
namespace {

constexpr int kPagesInView = 100;
const ImVec2 kTallDisplay{1000, 10600};  // 100 rows at the smallest zoom

// A headless frame of the page area over a document of `total` pages with
// the first 100 in view, every page's image held.
void frame_with_pages_in_view(benchmark::State& state, std::size_t total) {
    ts::ui::testing::HeadlessFrame gui(kTallDisplay);
    const auto pages = document(total);
    ViewState view = new_view_state(pages, {kMinZoom, ZoomMode::Custom, false, true});
    PageCaches caches;
    for (std::uint64_t p = 0; p < pages.size(); ++p)
        caches.page_images[p] = {reinterpret_cast<ImTextureID>(p + 1), 1, 64, 90};
    PageViewFrame frame;
    // With an uploader, as in the program, the pages get their shadows.
    ts::ui::testing::KeepingUploader uploader;
    set_texture_uploader(ImGui::GetCurrentContext(), &uploader);
    for (auto _ : state) gui.run([&](ImDrawList&) { page_view_area(view, caches, pages, frame); });
    release_shadow_textures(ImGui::GetCurrentContext());
    set_texture_uploader(ImGui::GetCurrentContext(), nullptr);
    if (frame.painted.visible_pages.size() < kPagesInView) state.SkipWithError("pages not in view");
}

void BM_FrameWith100PagesInView(benchmark::State& state) {
    frame_with_pages_in_view(state, kPagesInView);
}
void BM_FrameWith100PagesInViewOf10000(benchmark::State& state) {
    frame_with_pages_in_view(state, 10'000);
}

void BM_Plain100TexturedQuads(benchmark::State& state) {
    ts::ui::testing::HeadlessFrame gui(kTallDisplay);
    for (auto _ : state)
        gui.run([&](ImDrawList& draw) {
            for (int i = 0; i < kPagesInView; ++i) {
                const float y = 16.0f + float(i) * 102.0f;
                draw.AddImage(reinterpret_cast<ImTextureID>(std::uintptr_t(i + 1)), {400, y},
                              {464, y + 90});
            }
        });
}

BENCHMARK(BM_FrameWith100PagesInView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWith100PagesInViewOf10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain100TexturedQuads)->Unit(benchmark::kMicrosecond);

}  // namespace

// The page overlays per frame: the search hits and the text selection of a
// page of 20,000 runs with 500 matches, painted in a headless frame, beside
// the text library's rectangles for the same runs alone; a frame of the
// page painter whose page holds 5,000 link areas under a moving pointer;
// the same frame over one page of a document whose 500,000 links are spread
// over 10,000 pages (its cost must be that of the page in view, not of the
// document); and the view bar of a document of 100,000 labelled pages.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/canvas/text_selection_step.hpp"
#include "ui/canvas/view_session.hpp"
#include "ui/chrome/view_bar.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

constexpr std::size_t kLines = 200;
constexpr std::size_t kRunsPerLine = 100;
constexpr std::size_t kMatches = 500;
constexpr std::uint64_t kSelectionFirst = 1'000;
constexpr std::uint64_t kSelectionLast = 15'000;

// 200 lines of 100 one-letter runs, a word every 5 runs, on a 600 × 2200 page.
render::PageText big_page() {
    std::vector<render::TextRun> runs;
    std::vector<std::uint32_t> lines;
    std::vector<bool> spaces;
    for (std::size_t line = 0; line < kLines; ++line) {
        for (std::size_t i = 0; i < kRunsPerLine; ++i) {
            const float x = 10 + float(i) * 5.8f, y = 10 + float(line) * 11;
            runs.push_back({std::string(1, char('a' + i % 26)), {x, y, x + 5, y + 10}, {}, {1, 0}});
            lines.push_back(std::uint32_t(line));
            spaces.push_back(i % 5 == 0 && i > 0);
        }
    }
    return *render::PageText::from_sequences(std::move(runs), std::move(lines), std::move(spaces));
}

// Matches of three runs spread over the page.
std::vector<FindMatch> matches() {
    std::vector<FindMatch> out;
    const std::uint64_t step = kLines * kRunsPerLine / kMatches;
    for (std::uint64_t i = 0; i < kMatches; ++i) out.push_back({0, i * step, i * step + 3});
    return out;
}

void BM_SelectionAndHitPainting(benchmark::State& state) {
    testing::HeadlessFrame gui({1000, 2400});
    const render::PageText text = big_page();
    ViewState view;
    view.find = FindState{};
    view.find->matches = matches();
    view.find->current_match = 250;
    view.text_selection = TextSelection{0, RunSelection{kSelectionLast, kSelectionFirst}};
    const PageGeometry geometry{{0, 0, 600, 2200}, {600, 2200}, 0};
    for (auto _ : state) {
        gui.run([&](ImDrawList& draw) {
            paint_find_highlights(draw, view, 0, text, geometry);
            paint_text_selection(draw, view, 0, text, geometry, false);
            benchmark::DoNotOptimize(draw.VtxBuffer.Size);
        });
    }
}
BENCHMARK(BM_SelectionAndHitPainting)->Unit(benchmark::kMicrosecond);

void BM_TextRangeRectsAlone(benchmark::State& state) {
    const render::PageText text = big_page();
    const std::vector<FindMatch> found = matches();
    for (auto _ : state) {
        std::size_t rects = 0;
        for (const FindMatch& m : found)
            rects += text::text_range_rects(text, m.first_run, m.end_run).size();
        rects += text::text_range_rects(text, kSelectionFirst, kSelectionLast + 1).size();
        benchmark::DoNotOptimize(rects);
    }
}
BENCHMARK(BM_TextRangeRectsAlone)->Unit(benchmark::kMicrosecond);

// A page painter frame over `session`'s page 0 under a moving pointer.
void hover_frames(benchmark::State& state, const ViewSession& session) {
    testing::HeadlessFrame gui({1000, 800});
    const std::vector<std::uint64_t> order{0};
    const std::vector<ViewRect> rects{{0, 0, 600, 780}};
    ViewState view;
    PageCaches caches;
    PageAreaState area;
    float t = 0;
    for (auto _ : state) {
        t += 1;
        ImGui::GetIO().MousePos = {20 + float(int(t) % 500), 20 + float(int(t * 7) % 700)};
        gui.run([&](ImDrawList&) {
            PagePaintInputs in{view, caches, area, session.pages, order, rects, {1000, 800}};
            in.view_rect = {0, 0, 1000, 800};
            in.tools.view_session = &session;
            paint_document_pages(in, {0, 0, 1000, 800});
        });
        benchmark::DoNotOptimize(area.overlays.hover_tip.text);
    }
}

void BM_HoverTipsOverLinks(benchmark::State& state) {
    ViewSession session;
    PageInfo page;
    page.x1 = page.width = 600;
    page.y1 = page.height = 780;
    session.pages = {page};
    for (int i = 0; i < 5'000; ++i) {
        const float x = float(i % 50) * 12, y = float(i / 50) * 7.8f;
        session.link_areas.push_back(
            {{LinkAction::GoToPage{DestPage{}, 0}}, 0, {x, y, x + 10, y + 6}});
    }
    index_view_session(session);
    hover_frames(state, session);
}
BENCHMARK(BM_HoverTipsOverLinks)->Unit(benchmark::kMicrosecond);

// 50 links on each of `pages` pages, indexed as the document view does.
ViewSession spread_links(std::size_t pages) {
    ViewSession session;
    PageInfo page;
    page.x1 = page.width = 600;
    page.y1 = page.height = 780;
    session.pages.assign(pages, page);
    for (std::size_t p = 0; p < pages; ++p) {
        for (int i = 0; i < 50; ++i) {
            const float x = float(i % 10) * 60, y = float(i / 10) * 150;
            session.link_areas.push_back(
                {{LinkAction::GoToPage{DestPage{}, 0}}, p, {x, y, x + 50, y + 100}});
        }
    }
    index_view_session(session);
    return session;
}

void BM_HoverOverOnePageOfManyLinkedPages(benchmark::State& state) {
    const ViewSession session = spread_links(static_cast<std::size_t>(state.range(0)));
    hover_frames(state, session);
}
// One page and 10,000 pages: the frame costs the same.
BENCHMARK(BM_HoverOverOnePageOfManyLinkedPages)->Arg(1)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_ViewBarOfLabelledPages(benchmark::State& state) {
    std::vector<PageInfo> pages(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i].label = "p-" + std::to_string(i + 1);
    DocumentTab tab = new_tab(1, pages, {});
    testing::HeadlessFrame gui({300, 800});
    std::optional<std::string> command;
    for (auto _ : state) {
        gui.run([&](ImDrawList&) {
            view_bar({tab, command, {}, {}, {}, pages.size(), tab.pages});
        });
        benchmark::DoNotOptimize(tab.page_input_text);
    }
}
// Ten pages and 100,000 pages: the frame costs the same.
BENCHMARK(BM_ViewBarOfLabelledPages)->Arg(10)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

// The Combine view's frames: an empty App frame, the view with an empty
// list, and the view in list view over 1,000 files (rows off screen are
// clipped); and the list's sort by size of 10,000 entries beside
// std::stable_sort of the same entries by their sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "ui/combine_ui/combine_tool.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/combine_order.hpp"
#include "ui/combine_ui/combine_view.hpp"
#include "ui/testing/app_frames.hpp"

namespace {

using namespace ts::ui;

// Entries as a file check leaves them, sharing one small buffer.
std::vector<CombineEntry> made_entries(std::size_t count) {
    // The fixed seed makes equal counts give equal entries, so both sort benchmarks below order
    // the same 10,000 sizes.
    std::mt19937 random(7);
    std::vector<CombineEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        CombineEntry& entry = entries[i];
        entry.name = "scan " + std::to_string(random() % 5000) + ".pdf";
        // Ids and render keys are the index, so they run from 0 to count - 1 without repeats.
        // Names do repeat, since only 5,000 different ones can be drawn, so they cannot identify
        // an entry.
        entry.id = entry.render_key = i;
        entry.page_count = 1 + random() % 40;
        // Each entry gets a buffer of its own, which its two byte fields share. Sizes run from 100
        // to 9,099, only 9,000 different values, so 10,000 entries must contain ties.
        entry.pdf_bytes = entry.input_bytes =
            std::make_shared<const ts::cos::Bytes>(100 + random() % 9000);
        entry.modified = 1700000000 + static_cast<std::int64_t>(random() % 100000);
    }
    return entries;
}

void BM_EmptyAppFrame(benchmark::State& state) {
    AppFrames frames;
    frames.start();
    for (auto _ : state) frames.frame();
}
BENCHMARK(BM_EmptyAppFrame)->Unit(benchmark::kMicrosecond);

void run_combine_frames(benchmark::State& state, std::size_t files) {
    AppFrames frames;
    frames.app.user_settings.combine_view = 1;
    frames.app.combine.combine_files = made_entries(files);
    // Ids 0 to files - 1 are taken by the made entries, so the next one free equals the count.
    frames.app.combine.next_entry_id = files;
    show_combine_tab(frames.app.documents);
    frames.start();
    for (auto _ : state) {
        frames.frame();
        // A frame without the view would do less work and give a misleading time, so the run is
        // reported as failed instead.
        if (!combine_view_shown(frames.app.documents)) state.SkipWithError("the view closed");
    }
}

void BM_CombineViewEmpty(benchmark::State& state) { run_combine_frames(state, 0); }
BENCHMARK(BM_CombineViewEmpty)->Unit(benchmark::kMicrosecond);

void BM_CombineTable1000Rows(benchmark::State& state) { run_combine_frames(state, 1000); }
BENCHMARK(BM_CombineTable1000Rows)->Unit(benchmark::kMicrosecond);

void BM_SortCombineFilesBySize(benchmark::State& state) {
    const std::vector<CombineEntry> entries = made_entries(10000);
    for (auto _ : state) {
        // A sort leaves its list in order, so every pass needs a fresh unsorted copy, and the
        // clock stands still while that copy is made.
        state.PauseTiming();
        CombineState combine;
        combine.combine_files = entries;
        state.ResumeTiming();
        sort_combine_files(combine, CombineColumn::Size, true);
        benchmark::DoNotOptimize(combine.combine_files.data());
    }
}
BENCHMARK(BM_SortCombineFilesBySize)->Unit(benchmark::kMillisecond);

void BM_StableSortBySize(benchmark::State& state) {
    const std::vector<CombineEntry> entries = made_entries(10000);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CombineEntry> files = entries;
        state.ResumeTiming();
        // The empty comparator means std::ranges::less, so small files come first and ties keep
        // their order. The projection dereferences pdf_bytes, which must not be null; made_entries
        // fills it for every entry.
        std::ranges::stable_sort(files, {},
                                 [](const CombineEntry& e) { return e.pdf_bytes->size(); });
        benchmark::DoNotOptimize(files.data());
    }
}
BENCHMARK(BM_StableSortBySize)->Unit(benchmark::kMillisecond);

}  // namespace

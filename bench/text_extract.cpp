// Text extraction: glyph capture through MuPDF and page assembly, on a dense
// page of 10,000 glyphs and on a page of 10,000 glyphs drawn in random order
// and scattered about (capture with our content reader, and with
// "mupdf_reads" 1 with MuPDF's interpreter reading the content), and search over a page text of
// 10,000 runs. Line assembly alone on one long row: 10,000 to 80,000 lone glyphs (too far apart to
// join) and 16,000 glyphs that join into one line, each drawn in order and in a scrambled order;
// the scrambled cases should stay within a small factor of the ordered ones.
// Assembly of a page of 50,000 short texts drawn on one spot.
//
// Page 1 extraction beside MuPDF's structured text of the same page, on
// varied pages (latin lines, words set one by one, tagged words, many small
// fragments, rotated text, right-to-left Arabic): the two take turns in one
// loop and each is timed on this thread's CPU clock, so that the machine's
// drifting speed and load meet both alike. "ratio" is the median of the
// per-turn quotients (ours over MuPDF's). "capture_ms" is our capture alone
// (the rest of ours is assembly), and "interpret_ms" MuPDF running the page
// into a device that takes nothing: its interpreter's reading of the content,
// which our capture replaces with its own reader where it can, and running
// it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <random>
#include <string>

#include "base/testing/cpu_time.hpp"
#include "text/testing/benchmark_pages.hpp"
#include "text/testing/glyph_fixtures.hpp"
#include "text/testing/text_page_runner.hpp"
#include "text/text_queries.hpp"

namespace {

using namespace ts::text;
using fixtures::arabic_page;
using fixtures::big_font_page;
using fixtures::cjk_page;
using fixtures::dense_page;
using fixtures::rotated_page;
using fixtures::scattered_page;
using fixtures::type3_page;
using fixtures::word_page;

using ts::base::testing::thread_cpu_seconds;

void extract_beside_mupdf(benchmark::State& state, const std::vector<std::uint8_t>& pdf) {
    fixtures::TextPageRunner runner(pdf);
    std::vector<double> ratios;
    double ours_total = 0, mupdf_total = 0, capture_total = 0, interpret_total = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        const double start = thread_cpu_seconds();
        PageSize size;
        CapturedText captured = runner.capture(0, {}, &size);
        const double captured_at = thread_cpu_seconds();
        auto text = page_text_from_capture(std::move(captured), size);
        const double between = thread_cpu_seconds();
        const std::string reference = runner.mupdf_text(0);
        const double end = thread_cpu_seconds();
        runner.interpret_only(0);
        interpret_total += thread_cpu_seconds() - end;
        capture_total += captured_at - start;
        if (!text) {
            state.SkipWithError(text.error().c_str());
            return;
        }
        runs = text->size();
        benchmark::DoNotOptimize(reference.data());
        ours_total += between - start;
        mupdf_total += end - between;
        ratios.push_back((between - start) / std::max(end - between, 1e-9));
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours_total / iterations * 1e3;
    state.counters["mupdf_ms"] = mupdf_total / iterations * 1e3;
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["capture_ms"] = capture_total / iterations * 1e3;
    state.counters["interpret_ms"] = interpret_total / iterations * 1e3;
}

void BM_BesideMupdfLatinLines(benchmark::State& state) {
    extract_beside_mupdf(state, dense_page());
}
void BM_BesideMupdfWords(benchmark::State& state) { extract_beside_mupdf(state, word_page(false)); }
void BM_BesideMupdfTaggedWords(benchmark::State& state) {
    extract_beside_mupdf(state, word_page(true));
}
void BM_BesideMupdfSmallFragments(benchmark::State& state) {
    extract_beside_mupdf(state, scattered_page());
}
void BM_BesideMupdfRotated(benchmark::State& state) { extract_beside_mupdf(state, rotated_page()); }
void BM_BesideMupdfArabic(benchmark::State& state) { extract_beside_mupdf(state, arabic_page()); }

void BM_BesideMupdfCjk(benchmark::State& state) { extract_beside_mupdf(state, cjk_page()); }
void BM_BesideMupdfType3(benchmark::State& state) { extract_beside_mupdf(state, type3_page()); }
void BM_BesideMupdfBigFont(benchmark::State& state) {
    extract_beside_mupdf(state, big_font_page());
}

// With `mupdf_reads` 1, MuPDF's interpreter reads the content instead of
// our reader.
void capture(benchmark::State& state, const std::vector<std::uint8_t>& pdf) {
    fixtures::TextPageRunner runner(pdf);
    const bool mupdf_reads = state.range(0) != 0;
    std::size_t glyphs = 0;
    for (auto _ : state) {
        CapturedText captured = runner.capture(0, {}, nullptr, mupdf_reads);
        glyphs = captured.glyphs.size();
        benchmark::DoNotOptimize(captured.glyphs.data());
        // Handed back as extraction does, so that the next capture writes
        // into memory already mapped.
        keep_glyph_storage(std::move(captured.glyphs));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * glyphs));
    state.counters["glyphs"] = static_cast<double>(glyphs);
}

void assemble(benchmark::State& state, const std::vector<std::uint8_t>& pdf) {
    fixtures::TextPageRunner runner(pdf);
    PageSize size;
    const CapturedText captured = runner.capture(0, {}, &size);
    for (auto _ : state) {
        // The copy is the capture's part, not timed; assembly takes it over
        // as extraction hands it on.
        state.PauseTiming();
        CapturedText copy = captured;
        state.ResumeTiming();
        auto text = page_text_from_capture(std::move(copy), size);
        benchmark::DoNotOptimize(text->runs().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * captured.glyphs.size()));
}

// 50,000 short texts drawn on one spot.
std::vector<std::uint8_t> stacked_page() {
    std::string content;
    for (int i = 0; i < 50'000; ++i)
        content += "BT /F1 12 Tf 72 700 Td (text " + std::to_string(i) + ") Tj ET\n";
    return fixtures::make_pdf({{"/MediaBox [0 0 612 792]", fixtures::kBenchResources, content}});
}

void BM_AssembleStackedPage(benchmark::State& state) { assemble(state, stacked_page()); }
void BM_CaptureDensePage(benchmark::State& state) { capture(state, dense_page()); }
void BM_AssembleDensePage(benchmark::State& state) { assemble(state, dense_page()); }
void BM_CaptureScatteredPage(benchmark::State& state) { capture(state, scattered_page()); }
void BM_AssembleScatteredPage(benchmark::State& state) { assemble(state, scattered_page()); }
void BM_AssembleWordPage(benchmark::State& state) { assemble(state, word_page(false)); }
void BM_AssembleRotatedPage(benchmark::State& state) { assemble(state, rotated_page()); }
void BM_AssembleArabicPage(benchmark::State& state) { assemble(state, arabic_page()); }

void BM_SearchPageText(benchmark::State& state) {
    fixtures::TextPageRunner runner(dense_page());
    const PageText text = *runner.extract(0);
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = search_page_text(text, "Dolor", false, true, 1000).size();
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["runs"] = static_cast<double>(text.size());
    state.counters["matches"] = static_cast<double>(matches);
}

// One row of `count` glyphs `pitch` points apart (glyphs 6 wide, 10 tall).
CapturedText row_of_glyphs(int count, float pitch, bool scrambled) {
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    if (scrambled) std::shuffle(order.begin(), order.end(), std::mt19937(7));
    CapturedText captured;
    for (int i : order)
        captured.glyphs.push_back(
            fixtures::placed_glyph(std::string(1, static_cast<char>('a' + i % 26)),
                                   {10 + pitch * static_cast<float>(i), 50}, {1, 0}));
    return captured;
}

void assemble_row(benchmark::State& state, int count, float pitch) {
    const CapturedText captured = row_of_glyphs(count, pitch, state.range(0) != 0);
    const PageSize size{20 + pitch * static_cast<float>(count), 100};
    for (auto _ : state) {
        auto text = page_text_from_capture(captured, size);
        benchmark::DoNotOptimize(text->runs().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}

void BM_AssembleLoneGlyphRow(benchmark::State& state) {
    assemble_row(state, static_cast<int>(state.range(1)), 30);
}
void BM_AssembleJoiningGlyphRow(benchmark::State& state) { assemble_row(state, 16000, 6); }

BENCHMARK(BM_AssembleLoneGlyphRow)
    ->ArgNames({"scrambled", "glyphs"})
    ->ArgsProduct({{0, 1}, {10000, 40000, 80000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleJoiningGlyphRow)
    ->ArgName("scrambled")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureDensePage)
    ->ArgName("mupdf_reads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleDensePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureScatteredPage)
    ->ArgName("mupdf_reads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleScatteredPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleStackedPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AssembleWordPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleRotatedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleArabicPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPageText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideMupdfLatinLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideMupdfWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideMupdfTaggedWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideMupdfSmallFragments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideMupdfCjk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideMupdfType3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideMupdfBigFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideMupdfRotated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideMupdfArabic)->Unit(benchmark::kMillisecond);

}  // namespace

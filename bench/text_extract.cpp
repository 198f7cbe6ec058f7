// Text extraction: glyph capture through MuPDF and page assembly, on a dense
// page of 10,000 glyphs and on a page of 10,000 glyphs drawn in random order
// and scattered about, and search over a page text of 10,000 runs. Line
// assembly alone on one long row: 10,000 to 80,000 lone glyphs (too far
// apart to join) and 16,000 glyphs that join into one line, each drawn in
// order and in a scrambled order; the scrambled cases should stay within a small factor of
// the ordered ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "render/testing/pdf_builder.hpp"
#include "text/testing/glyph_fixtures.hpp"
#include "text/testing/text_page_runner.hpp"
#include "text/text_queries.hpp"

namespace {

using namespace ts::text;

const std::string kResources =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
constexpr int kLines = 100;
constexpr int kPerLine = 100;

std::string word_text(int line, int i) {
    static const char* kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur"};
    std::string out;
    while (static_cast<int>(out.size()) < kPerLine) {
        out += kWords[(line + out.size()) % 6];
        out += ' ';
    }
    return std::string(1, out[static_cast<std::size_t>(i)]);
}

// 100 lines of 100 glyphs of 6 points, set line by line.
std::vector<std::uint8_t> dense_page() {
    std::string content = "BT /F1 6 Tf 7 TL 20 780 Td\n";
    for (int l = 0; l < kLines; ++l) {
        content += "(";
        for (int i = 0; i < kPerLine; ++i) content += word_text(l, i);
        content += ") '\n";
    }
    content += "ET";
    return fixtures::make_pdf({{"/MediaBox [0 0 400 800]", kResources, content}});
}

// The same glyphs, each placed on its own in random order, half of them
// moved to random places.
std::vector<std::uint8_t> scattered_page() {
    struct Glyph {
        float x, y;
        std::string text;
    };
    std::vector<Glyph> glyphs;
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(20, 1980), y(20, 1980);
    for (int l = 0; l < kLines; ++l)
        for (int i = 0; i < kPerLine; ++i) {
            if ((l + i) % 2) glyphs.push_back({x(rng), y(rng), word_text(l, i)});
            else glyphs.push_back({20 + 3.3f * static_cast<float>(i), 1980 - 7.0f * static_cast<float>(l), word_text(l, i)});
        }
    std::shuffle(glyphs.begin(), glyphs.end(), rng);
    std::string content = "BT /F1 6 Tf\n";
    char buf[64];
    for (const Glyph& g : glyphs) {
        std::snprintf(buf, sizeof buf, "1 0 0 1 %.2f %.2f Tm (", g.x, g.y);
        content += buf + g.text + ") Tj\n";
    }
    content += "ET";
    return fixtures::make_pdf({{"/MediaBox [0 0 2000 2000]", kResources, content}});
}

void capture(benchmark::State& state, const std::vector<std::uint8_t>& pdf) {
    fixtures::TextPageRunner runner(pdf);
    std::size_t glyphs = 0;
    for (auto _ : state) {
        const CapturedText captured = runner.capture(0);
        glyphs = captured.glyphs.size();
        benchmark::DoNotOptimize(captured.glyphs.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * glyphs));
    state.counters["glyphs"] = static_cast<double>(glyphs);
}

void assemble(benchmark::State& state, const std::vector<std::uint8_t>& pdf) {
    fixtures::TextPageRunner runner(pdf);
    PageSize size;
    const CapturedText captured = runner.capture(0, {}, &size);
    for (auto _ : state) {
        auto text = page_text_from_capture(captured, size);
        benchmark::DoNotOptimize(text->runs().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * captured.glyphs.size()));
}

void BM_CaptureDensePage(benchmark::State& state) { capture(state, dense_page()); }
void BM_AssembleDensePage(benchmark::State& state) { assemble(state, dense_page()); }
void BM_CaptureScatteredPage(benchmark::State& state) { capture(state, scattered_page()); }
void BM_AssembleScatteredPage(benchmark::State& state) { assemble(state, scattered_page()); }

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
BENCHMARK(BM_CaptureDensePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleDensePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureScatteredPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleScatteredPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPageText)->Unit(benchmark::kMillisecond);

}  // namespace

// Content parsing speed on a dense page as producers write it, on damaged
// content whose failed arrays and dictionaries are read again and again, and
// the refusal of content far beyond the budget. The most heap memory a parse
// holds is reported per byte of content and per operation.
#include <benchmark/benchmark.h>

#include <string>

#include "base/testing/heap_meter.hpp"
#include "content/content_parser.hpp"
#include "cos/parser.hpp"

namespace {

using ts::content::parse_content;

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Text, kerned text, paths, colours and marked content, repeated to `size`.
std::string dense_page(std::size_t size) {
    std::string out;
    int n = 0;
    while (out.size() < size) {
        const std::string i = std::to_string(n++ % 997);
        out += "q 1 0 0 1 " + i + " 7" + i + ".25 cm /GS0 gs 0.2 0.4 0.6 rg\n";
        out += "BT /F1 9.5 Tf 1 0 0 1 72 " + i + " Tm 0 Tc 0.12 Tw 11.4 TL\n";
        out += "[(The quick br) 20 (o) -15 (wn fox jumps o) 10 (ver the lazy dog ) -250 (" + i +
               ")] TJ T* (\\(parenthesised\\) and \\\\ escaped) Tj ET\n";
        out += "/Span <</MCID " + i + " /ActualText <FEFF00410042>>> BDC\n";
        out += "10 10 m 200.5 " + i + " l 300 400 350 450 400 400 c h S EMC\n";
        out += "[3 1.5] 0 d 0.75 w 1 J 0 0.5 0 0.1 K 50 " + i + " 100 20 re f* Q\n";
    }
    return out;
}

// Arrays (or dictionaries) that never close, each followed by a long run of
// operands, ended by an operator.
std::string unterminated(std::size_t size, std::string_view opener, int run) {
    std::string out;
    int n = 0;
    while (out.size() < size) {
        out += opener;
        for (int k = 0; k < run; ++k) out += ' ' + std::to_string(n++ % 1000);
        out += '\n';
    }
    return out + " Q";
}

void run_parse(benchmark::State& state, const std::string& content) {
    std::size_t operations = 0;
    ts::base::testing::HeapMeter meter;
    for (auto _ : state) {
        auto parsed = parse_content(bytes_of(content), {});
        operations = parsed.operations.size();
        benchmark::DoNotOptimize(parsed.skipped);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(content.size()));
    const auto peak = static_cast<double>(meter.peak());
    state.counters["heap_per_content_byte"] = peak / static_cast<double>(content.size());
    state.counters["heap_per_operation"] = operations ? peak / static_cast<double>(operations) : 0;
}

// "0 0 m" again and again: the most operations per byte a page can hold.
void BM_MoveToOnly(benchmark::State& state) {
    std::string content;
    while (content.size() < static_cast<std::size_t>(state.range(0))) content += "0 0 m\n";
    run_parse(state, content);
}

void BM_DensePage(benchmark::State& state) {
    run_parse(state, dense_page(static_cast<std::size_t>(state.range(0))));
}

void BM_UnterminatedArrays(benchmark::State& state) {
    run_parse(state, unterminated(static_cast<std::size_t>(state.range(0)), "[", 40));
}

void BM_UnterminatedDictionaries(benchmark::State& state) {
    run_parse(state, unterminated(static_cast<std::size_t>(state.range(0)), "<< /K", 40));
}

void BM_OpenBracketsOnly(benchmark::State& state) {
    run_parse(state, std::string(static_cast<std::size_t>(state.range(0)), '['));
}

void BM_OpenDictionariesOnly(benchmark::State& state) {
    std::string content;
    while (content.size() < static_cast<std::size_t>(state.range(0))) content += "<<";
    run_parse(state, content);
}

// 64 MiB of "0 0 m", as a doubly compressed content bomb decodes to: refused
// with the budget error by the count that precedes the parse.
void BM_RefusedBeyondTheBudget(benchmark::State& state) {
    std::string content;
    content.reserve(std::size_t{64} << 20);
    while (content.size() + 6 <= (std::size_t{64} << 20)) content += "0 0 m\n";
    for (auto _ : state) {
        auto parsed = parse_content(bytes_of(content), {});
        if (!parsed.error) state.SkipWithError("the content was not refused");
        benchmark::DoNotOptimize(parsed.skipped);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(content.size()));
}
BENCHMARK(BM_RefusedBeyondTheBudget)->Unit(benchmark::kMillisecond);

// Warm-up first: the first pass over a large result pays for fresh memory.
#define CONTENT_BENCHMARK(name, a, b, c) \
    BENCHMARK(name)->Arg(a)->Arg(b)->Arg(c)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond)

CONTENT_BENCHMARK(BM_DensePage, 64 << 10, 256 << 10, 1 << 20);
CONTENT_BENCHMARK(BM_MoveToOnly, 1 << 20, 4 << 20, 8 << 20);
CONTENT_BENCHMARK(BM_UnterminatedArrays, 64 << 10, 256 << 10, 1 << 20);
CONTENT_BENCHMARK(BM_UnterminatedDictionaries, 64 << 10, 256 << 10, 1 << 20);
CONTENT_BENCHMARK(BM_OpenBracketsOnly, 64 << 10, 256 << 10, 1 << 20);
CONTENT_BENCHMARK(BM_OpenDictionariesOnly, 64 << 10, 256 << 10, 1 << 20);

}  // namespace

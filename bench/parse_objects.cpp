// Throughput of the object parser and writer over inputs of several MB: one
// large array of integers, many arrays of numbers, and many small
// dictionaries as found in annotations and page trees.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "cos/parser.hpp"
#include "cos/writer.hpp"

namespace {

using namespace ts::cos;

std::string integer_array(std::size_t count) {
    std::mt19937_64 rng(1);
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        text += std::to_string(rng() % 100000);
        text += i % 16 == 15 ? '\n' : ' ';
    }
    return text + "]";
}

// Arrays of 1000 integers and reals each, as in /W arrays, widths and meshes.
std::string number_arrays(std::size_t count) {
    std::mt19937_64 rng(2);
    std::string text = "[";
    char buffer[32];
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 1000 == 0) text += '[';
        if (i % 2) std::snprintf(buffer, sizeof buffer, "%.3f ", static_cast<double>(rng() % 10000000) / 1000 - 5000);
        else std::snprintf(buffer, sizeof buffer, "%d ", static_cast<int>(rng() % 20000) - 10000);
        text += buffer;
        if (i % 1000 == 999) text += "]\n";
    }
    return text + "]";
}

std::string dictionary_array(std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        text += "<</Type /Annot /Subtype /Link /Rect [" + n + ".5 20 " + n + ".25 40] /Border [0 0 0]"
                " /A <</S /URI /URI (http://example.com/page" + n + ")>> /P " + n + " 0 R /F 4"
                " /NM <4e4d" + std::to_string(i % 10) + "0> /Name#20Escaped true>>\n";
    }
    return text + "]";
}

Object parse_text(const std::string& text) {
    Lexer lexer{{reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, 0};
    auto object = parse_object(lexer, 0);
    if (!object) std::abort();
    return std::move(*object);
}

void run_parse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        Object object = parse_text(text);
        benchmark::DoNotOptimize(object);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void run_write(benchmark::State& state, const std::string& text) {
    const Object object = parse_text(text);
    Bytes out;
    for (auto _ : state) {
        out.clear();
        if (!write_object(object, out)) state.SkipWithError("the object holds a stream");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

// One array of 1.2 million elements: its 77 MB of objects are fresh memory on
// every parse, so page faults weigh heavily here.
const std::string& integers() {
    static const std::string text = integer_array(1'200'000);  // about 7 MB
    return text;
}
const std::string& numbers() {
    static const std::string text = number_arrays(1'000'000);  // about 7 MB
    return text;
}
const std::string& dictionaries() {
    static const std::string text = dictionary_array(40'000);  // about 7 MB
    return text;
}

void BM_ParseLargeIntegerArray(benchmark::State& state) { run_parse(state, integers()); }
void BM_ParseNumberArrays(benchmark::State& state) { run_parse(state, numbers()); }
void BM_ParseDictionaries(benchmark::State& state) { run_parse(state, dictionaries()); }
void BM_WriteLargeIntegerArray(benchmark::State& state) { run_write(state, integers()); }
void BM_WriteNumberArrays(benchmark::State& state) { run_write(state, numbers()); }
void BM_WriteDictionaries(benchmark::State& state) { run_write(state, dictionaries()); }

BENCHMARK(BM_ParseLargeIntegerArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseNumberArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDictionaries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLargeIntegerArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteNumberArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDictionaries)->Unit(benchmark::kMillisecond);

}  // namespace

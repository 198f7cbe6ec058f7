// ToUnicode reading at its full budget of 1,048,576 units, and lookups.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "fonts/tounicode.hpp"

namespace {

using namespace ts::fonts;

// At most 8 digits are asked for, so two brackets and the terminator bring the text to 11 of the
// 16 bytes. hex(31, 4) gives "<001F>".
std::string hex(std::uint32_t v, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "<%0*X>", digits, v);
    return text;
}

// Sections of 100 entries, as producers write them.
std::string sections(std::size_t entries, const char* begin, const char* end,
                     std::string (*entry)(std::uint32_t)) {
    std::string out = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n";
    for (std::size_t i = 0; i < entries; i += 100) {
        out += "100 " + std::string(begin) + "\n";
        // The second condition ends the last section early: 1,048,576 entries make 10,485 full
        // sections and one of 76.
        for (std::size_t k = i; k < i + 100 && k < entries; ++k) {
            out += entry(static_cast<std::uint32_t>(k));
        }
        out += std::string(end) + "\n";
    }
    return out + "endcmap\n";
}

// The remainder keeps targets between 0x4E00 and 0x9C1F, so four digits always hold them. Entry 1
// reads "<00000001> <4E01>".
std::string char_entry(std::uint32_t i) {
    return hex(i, 8) + " " + hex(0x4E00 + i % 20000, 4) + "\n";
}

// Each range spans 16 codes and starts right after the one before, so no code is covered twice.
// Entry 1 reads "<00000010> <0000001F> <4E01>".
std::string range_entry(std::uint32_t i) {
    return hex(i * 16, 8) + " " + hex(i * 16 + 15, 8) + " " + hex(0x4E00 + i % 20000, 4) + "\n";
}

void run(benchmark::State& state, const std::string& data) {
    for (auto _ : state) {
        // A new map each round makes every parse start from empty. Building and destroying the map
        // is part of the time.
        ToUnicodeMap map;
        parse_tounicode(map, data);
        benchmark::DoNotOptimize(map.chars.size() + map.ranges.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.size()));
}

void BM_FullBudgetOfChars(benchmark::State& state) {
    run(state, sections(kToUnicodeBudget, "beginbfchar", "endbfchar", char_entry));
}

void BM_FullBudgetOfRanges(benchmark::State& state) {
    run(state, sections(kToUnicodeBudget / 2, "beginbfrange", "endbfrange", range_entry));
}

// Twice the budget: reading stops halfway.
void BM_PastTheBudget(benchmark::State& state) {
    run(state, sections(2 * kToUnicodeBudget, "beginbfchar", "endbfchar", char_entry));
}

void BM_LookupSmallCodes(benchmark::State& state) {
    ToUnicodeMap map;
    // The 4,096 ranges of 16 codes cover 0 to 0xFFFF, and the single entries name 0 to 0x0FFF a
    // second time.
    parse_tounicode(map, sections(65536 / 16, "beginbfrange", "endbfrange", range_entry) +
                             sections(4096, "beginbfchar", "endbfchar", char_entry));
    std::uint32_t code = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tounicode_lookup(map, code));
        // The step is odd and the code space a power of two, so the walk visits all 65,536 codes
        // before it repeats. It jumps rather than moving to a neighbour: 63352 is followed by
        // 71271 - 65536 = 5735.
        code = (code + 7919) & 0xFFFF;
    }
}

BENCHMARK(BM_FullBudgetOfChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBudgetOfRanges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PastTheBudget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupSmallCodes);

}  // namespace

// Translation lookups on every frame: tr hit and miss beside a plain
// std::unordered_map<std::string, std::string> lookup, placeholder filling,
// and parsing a generated 2,600-entry catalog (plain and Arabic).
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <string>
#include <unordered_map>

#include "base/testing/heap_meter.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"

namespace {

using ts::ui::Language;

// Generates a tab-separated catalog of source and translated texts, wraps the German one in a
// Language, and times lookup, placeholder filling and parsing against it. Both tr benchmarks
// change the current language, so they set German first, call tr once before timing, and put
// LANGUAGES[0] back at the end. They also compare the heap allocation counter around the loop and
// report an error if it moved. The keys come from source_text, so number 1234 finds its entry in
// the catalog and in the plain map alike.
constexpr int kEntries = 2600;

// The doubled braces are fmt's escape for single ones: source_text(7) gives "Interface text number
// 7 with {name}", leaving a placeholder in the key.
std::string source_text(int i) { return fmt::format("Interface text number {} with {{name}}", i); }

std::string generated_catalog(bool arabic) {
    std::string text = "# generated\n";
    for (int i = 0; i < kEntries; ++i) {
        const std::string translation =
            arabic ? fmt::format("\u0646\u0635 \u0631\u0642\u0645 {} \u0645\u0639 {{name}}", i)
                   : fmt::format("Oberfl\u00E4chentext Nummer {} mit {{name}}", i);
        text += fmt::format("\t{}\t{}\n", source_text(i), translation);
    }
    return text;
}

const std::string& german_text() {
    static const std::string text = generated_catalog(false);
    return text;
}

const Language& german() {
    // The text is a function-local static finished before this one, so it is destroyed after the
    // Language that was built from it.
    static const Language language{"de", "Deutsch", german_text(), ts::ui::plural_one_other, false,
                                   {},   {}};
    return language;
}

void BM_TrHit(benchmark::State& state) {
    ts::ui::set_current_language(german());
    const std::string source = source_text(1234);
    (void)ts::ui::tr(source);  // parse outside the loop
    // Read after the first tr call, so what that call allocates does not count against the loop.
    const std::size_t before = ts::base::testing::heap_allocations;
    for (auto _ : state) benchmark::DoNotOptimize(ts::ui::tr(source));
    if (ts::base::testing::heap_allocations != before) state.SkipWithError("tr allocated");
    ts::ui::set_current_language(ts::ui::LANGUAGES[0]);
}
BENCHMARK(BM_TrHit);

void BM_TrMiss(benchmark::State& state) {
    ts::ui::set_current_language(german());
    const std::string source = "A text that no catalog translates";
    (void)ts::ui::tr(source);
    const std::size_t before = ts::base::testing::heap_allocations;
    for (auto _ : state) benchmark::DoNotOptimize(ts::ui::tr(source));
    if (ts::base::testing::heap_allocations != before) state.SkipWithError("tr allocated");
    ts::ui::set_current_language(ts::ui::LANGUAGES[0]);
}
BENCHMARK(BM_TrMiss);

// The baseline: the same probe in a plain map keyed by std::string, the
// caller holding the key as a std::string already.
void BM_PlainUnorderedMapHit(benchmark::State& state) {
    std::unordered_map<std::string, std::string> map;
    for (int i = 0; i < kEntries; ++i) map.emplace(source_text(i), "translation");
    // Built before the loop, so that making the key string is not part of the timed lookup.
    const std::string source = source_text(1234);
    for (auto _ : state) {
        const auto it = map.find(source);
        benchmark::DoNotOptimize(it == map.end() ? std::string_view(source)
                                                 : std::string_view(it->second));
    }
}
BENCHMARK(BM_PlainUnorderedMapHit);

void BM_FillPlaceholders(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ts::ui::fill_placeholders("Sending sheet {s} of {n} to {printer}\u2026",
                                      {{"s", "3"}, {"n", "12"}, {"printer", "Office printer"}}));
    }
}
BENCHMARK(BM_FillPlaceholders);

void BM_ParseCatalog(benchmark::State& state) {
    const bool arabic = state.range(0) != 0;
    // Generated outside the loop, so the timing covers parsing and not the formatting of 2,600
    // lines.
    const std::string text = generated_catalog(arabic);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ts::ui::parse_catalog(
            text, arabic ? ts::ui::plural_ar : ts::ui::plural_one_other, arabic));
    }
    state.SetLabel(arabic ? "arabic" : "plain");
}
BENCHMARK(BM_ParseCatalog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

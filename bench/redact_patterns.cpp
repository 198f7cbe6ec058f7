// The five finders run over about 3 MB of page text, beside ICU's regular
// expressions for Social Security numbers and e-mail addresses run over the
// same text; the finders should be at least as fast.
#include <benchmark/benchmark.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "redact/text_search.hpp"

namespace {

const std::string& page_text() {
    static const std::string text = [] {
        // One line carries a phone number, an e-mail address, two forms of date, a card number and
        // a Social Security number. The ü takes two bytes in UTF-8, so byte and character counts
        // differ.
        const std::string line =
            "Call (555) 123-4567 or write to jane.doe@example.org before March 5, 2020; "
            "card 4111 1111 1111 1111, SSN 123-45-6789, filed 12.05.2020 by Müller. ";
        std::string out;
        while (out.size() < 3'000'000) out += line;
        return out;
    }();
    return text;
}

void BM_FindPatternMatches(benchmark::State& state) {
    // Decoded before the loop, so the conversion is not timed; the ICU benchmark converts its text
    // beforehand too.
    const std::vector<char32_t> chars = ts::base::code_points(page_text());
    for (auto _ : state) {
        std::size_t found = 0;
        // The cast relies on the kinds being numbered from 0 without gaps.
        for (std::size_t kind = 0; kind < ts::redact::kPatternKindCount; ++kind) {
            found +=
                ts::redact::find_pattern_matches(static_cast<ts::redact::PatternKind>(kind), chars)
                    .size();
        }
        benchmark::DoNotOptimize(found);
    }
    // Both benchmarks count the UTF-8 size, whatever form they scan, so their rates compare
    // directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page_text().size()));
}
BENCHMARK(BM_FindPatternMatches)->Unit(benchmark::kMillisecond);

void BM_IcuRegexSsnAndEmail(benchmark::State& state) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(page_text());
    UErrorCode status = U_ZERO_ERROR;
    // The lookarounds refuse a match that touches another digit, and the lookahead refuses areas
    // 000, 666 and 9xx. 123-45-6789 matches; 123-4567 fails because a digit follows 45 where a
    // separator is needed.
    icu::RegexMatcher ssn(u"(?<![0-9])(?!000|666|9)[0-9]{3}[- ][0-9]{2}[- ][0-9]{4}(?![0-9])", 0,
                          status);
    icu::RegexMatcher email(u"[\\w.%+-]+@[\\w-]+(?:\\.[\\w-]+)*\\.[A-Za-z]{2,}", 0, status);
    // ICU calls do nothing once status holds a failure, so one check covers both patterns.
    if (U_FAILURE(status)) {
        state.SkipWithError("regex did not compile");
        return;
    }
    for (auto _ : state) {
        std::size_t found = 0;
        for (icu::RegexMatcher* matcher : {&ssn, &email}) {
            // reset rewinds the matcher; without it the next iteration would start where the last
            // search ended. The matcher refers to text, which has to outlive it.
            matcher->reset(text);
            while (matcher->find()) ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page_text().size()));
}
BENCHMARK(BM_IcuRegexSsnAndEmail)->Unit(benchmark::kMillisecond);

}  // namespace

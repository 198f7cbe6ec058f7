// The word count. "BM_CountWordsBesideMupdf": count_words over a 500-page
// text document (opening it, extracting and joining every page's text and
// counting it) beside MuPDF opening the same bytes and building the
// structured text of every page; "BM_CountTextBesideIcu": count_text over
// 1 MB of text beside a bare pass of ICU's word break iterator over the same
// bytes. The two of each pair take turns in one loop, timed on this
// thread's CPU clock, and "ratio" is the median of the per-turn quotients
// (ours over the reference).
#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/cpu_time.hpp"
#include "render/testing/pdf_builder.hpp"
#include "text/count_text.hpp"
#include "text/testing/text_page_runner.hpp"
#include "ui/word_count_ui/word_count_job.hpp"

namespace {

using ts::base::testing::thread_cpu_seconds;

constexpr int kPages = 500;

// Every page holds the same 50 lines. The ' operator moves down by the 12-point leading before it
// shows its string, so the lines run from 748 down to 160 and all lie on the 792-point page.
std::vector<std::uint8_t> text_document() {
    const std::string font =
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
    std::string content = "BT /F1 10 Tf 40 760 Td 12 TL\n";
    for (int line = 0; line < 50; ++line)
        content +=
            "(The quick brown fox jumps over the lazy dog, line " + std::to_string(line) + ".) '\n";
    content += "ET";
    return ts::render::fixtures::make_pdf(std::vector<ts::render::fixtures::TestPage>(
        kPages, {"/MediaBox [0 0 612 792]", font, content}));
}

// Runs both sides in every round, so a slow phase of the machine falls on both alike. The middle
// clock reading ends the first side and starts the second, which leaves no gap between them.
template <typename Ours, typename Reference>
void beside(benchmark::State& state, Ours ours, Reference reference) {
    std::vector<double> ratios;
    double ours_total = 0, reference_total = 0;
    for (auto _ : state) {
        const double start = thread_cpu_seconds();
        ours();
        const double between = thread_cpu_seconds();
        reference();
        const double end = thread_cpu_seconds();
        ours_total += between - start;
        reference_total += end - between;
        // The lower bound keeps the quotient finite when the clock did not advance during the
        // reference.
        ratios.push_back((between - start) / std::max(end - between, 1e-9));
    }
    // A partial sort is enough to put the median in its place. With an even count it is the upper
    // of the two middle values, so index 2 of 4.
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const auto iterations = static_cast<double>(state.iterations());
    // Seconds summed over all rounds become mean milliseconds. The quotient of the two means can
    // differ from "ratio", which is a median and less moved by a single slow round.
    state.counters["ours_ms"] = ours_total / iterations * 1e3;
    state.counters["reference_ms"] = reference_total / iterations * 1e3;
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}

void BM_CountWordsBesideMupdf(benchmark::State& state) {
    const std::vector<std::uint8_t> pdf = text_document();
    // Copied into shared bytes once, before the loop, so that copy is in neither side's time.
    const auto bytes = ts::cos::share_bytes(ts::cos::Bytes(pdf.begin(), pdf.end()));
    std::uint64_t words = 0;
    beside(
        state,
        [&] {
            auto [sender, receiver] = ts::js::make_channel<ts::ui::WordCountAnswer>();
            // A new job is needed each round: the sender is moved into it, and its progress and
            // cancel flags must start from zero and false. The answer is read from the return
            // value, not from the receiver.
            ts::ui::WordCountJob job(std::move(sender));
            job.document = bytes;
            job.page_count = kPages;
            for (std::uint64_t page = 0; page < kPages; ++page) job.pages.push_back(page);
            job.progress = std::make_shared<std::atomic<std::uint64_t>>(0);
            job.cancel = std::make_shared<std::atomic<bool>>(false);
            const ts::ui::WordCountAnswer answer = ts::ui::count_words(job);
            if (!answer) {
                // The return leaves only this lambda, so the reference half of the round still
                // runs.
                state.SkipWithError(answer.error().c_str());
                return;
            }
            words = answer->words;
        },
        [&] {
            // Built anew each round so that opening the document counts for the reference too, as
            // it does for count_words.
            ts::text::fixtures::TextPageRunner runner(pdf);
            for (int page = 0; page < kPages; ++page) {
                const std::string text = runner.mupdf_text(page);
                benchmark::DoNotOptimize(text.data());
            }
        });
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_CountWordsBesideMupdf)->Unit(benchmark::kMillisecond)->MinTime(5.0);

std::string megabyte_of_text() {
    const std::string sentence =
        "Don't count 3.14 twice: e-mail the caf\u00e9's na\u00efve owner \u2014 "
        "\u0645\u0631\u062D\u0628\u0627 \u03BA\u03CC\u03C3\u03BC\u03B5!\n";
    // Whole sentences are added until the text reaches 1 MiB, so it ends slightly above that size
    // and never in the middle of a multi-byte character.
    std::string text;
    while (text.size() < (1u << 20)) text += sentence;
    return text;
}

void BM_CountTextBesideIcu(benchmark::State& state) {
    const std::string text = megabyte_of_text();
    UErrorCode status = U_ZERO_ERROR;
    // Created once, outside the timing, so the reference pays only for the pass over the text and
    // not for loading the break rules.
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    std::uint64_t words = 0;
    beside(
        state, [&] { words = ts::text::count_text(text).words; },
        [&] {
            UErrorCode error = U_ZERO_ERROR;
            UText utext = UTEXT_INITIALIZER;
            // The UText refers to the bytes of the string without copying them, so the string must
            // outlive its use. It has to be initialised before this call, as on the line above.
            utext_openUTF8(&utext, text.data(), static_cast<std::int64_t>(text.size()), &error);
            iterator->setText(&utext, error);
            std::int64_t boundaries = 0;
            // The count includes the start of the text and the boundaries around spaces and
            // punctuation, so it is not a word count: "a b" gives 4, at 0, 1, 2 and 3.
            for (std::int32_t at = iterator->first(); at != icu::BreakIterator::DONE;
                 at = iterator->next())
                ++boundaries;
            benchmark::DoNotOptimize(boundaries);
            utext_close(&utext);
        });
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_CountTextBesideIcu)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

// Random bytes as a PDF: capture the text of its first pages, assemble it,
// and run the page text queries over the result.
#include <cstdint>
#include <exception>
#include <vector>

#include "text/testing/text_page_runner.hpp"
#include "text/text_queries.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::text;
    fixtures::TextPageRunner runner(std::vector<std::uint8_t>(data, data + size));
    if (!runner.opened()) return 0;
    for (int page = 0; page < runner.page_count() && page < 3; ++page) {
        TextExclusions exclusions;
        // Only the second page, index 1, excludes tables; pages 0 and 2 keep them, so one input
        // covers both settings.
        exclusions.exclude_tables = page % 2 == 1;
        exclusions.excluded_mcids = {0, 1};
        std::expected<PageText, std::string> text;
        try {
            text = runner.extract(page, std::move(exclusions));
        } catch (const std::exception&) {
            continue;  // MuPDF refused the page
        }
        // A refusal may also come back as an error value. Like the exception above, it skips this
        // page and the loop goes on to the next.
        if (!text) continue;
        const std::size_t n = text->size();
        const std::string joined = join_text_runs(*text, 0, n);
        // An empty join is accepted only when the first run has no text itself.
        if (n > 0 && joined.empty() && !text->runs().front().text.empty()) __builtin_trap();
        std::vector<std::size_t> all(n);
        for (std::size_t i = 0; i < n; ++i) all[i] = i;
        copy_selection_text(*text, all);
        run_list_rects(*text, all);
        if (n > 0) {
            // Half of n is a valid index for any n above zero. With five runs the middle is run 2,
            // and the word's range, inclusive at both ends, must satisfy first <= 2 <= second.
            const auto word = word_run_range(*text, n / 2);
            if (!word || word->first > n / 2 || word->second < n / 2) __builtin_trap();
            search_page_text(*text, text->runs()[n / 2].text, false, true, 100);
            nearest_text_run(*text, {text->runs()[0].bbox[0], text->runs()[0].bbox[1]});
        }
    }
    return 0;
}

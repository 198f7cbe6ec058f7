// Random page lists through both page-range grammars: every answer is an
// error or pages inside the document, and the typed-list form is ascending
// and distinct.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "print/page_range.hpp"
#include "ui/organize/page_ranges.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the page count, the rest is the text.
    const std::uint64_t page_count = (std::uint64_t{data[0]} << 8 | data[1]) * 17;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    if (const auto pages = ts::ui::parse_page_ranges(text, page_count)) {
        for (std::size_t at = 0; at < pages->size(); ++at) {
            if ((*pages)[at] >= page_count || (at > 0 && (*pages)[at - 1] >= (*pages)[at])) std::abort();
        }
    }
    // Small documents get labels with dashes (some repeated), so the label paths run.
    std::vector<std::string> labels;
    if (page_count > 0 && page_count < 64) {
        for (std::uint64_t page = 0; page < page_count; ++page) labels.push_back(std::to_string(page % 7) + "-a");
    }
    const auto listed = ts::print::parse_print_page_range(text, page_count, labels, ts::print::PageSubset::Odd, true);
    if (listed) {
        for (const std::uint64_t page : *listed) {
            if (page >= page_count) std::abort();
        }
    }
    return 0;
}

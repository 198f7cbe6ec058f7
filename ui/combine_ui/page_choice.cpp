/*
 * Turns an entry's page-range text into 0-based page indexes with the print range parser, and
 * reduces them to a count and first page for the view. page_selection answers from the entry's
 * cache while the text is unchanged, and it caches errors too.
 */
#include "ui/combine_ui/page_choice.hpp"

#include "base/white_space.hpp"
#include "print/page_range.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

std::expected<std::vector<std::uint64_t>, std::string> taken_page_list(const CombineEntry& entry) {
    if (base::trim_white_space(entry.page_range).empty()) {
        std::vector<std::uint64_t> all(entry.page_count);
        for (std::uint64_t i = 0; i < entry.page_count; ++i) all[i] = i;
        return all;
    }
    auto pages = print::parse_print_page_range(entry.page_range, entry.page_count, {},
                                               print::PageSubset::All, false);
    if (!pages) return std::unexpected(pages.error().message());
    // Also guarantees that front() in page_selection has an element to read.
    if (pages->empty()) return std::unexpected(std::string(tr("No pages selected")));
    return std::move(*pages);
}

PageSelection page_selection(CombineEntry& entry) {
    // Only the text is compared, so whoever changes page_count must reset the cache.
    if (entry.selection_cache && entry.selection_cache->first == entry.page_range)
        return entry.selection_cache->second;
    // Blank text is answered without building the full list.
    PageSelection selection = PagesTaken{entry.page_count, 0};
    if (!base::trim_white_space(entry.page_range).empty()) {
        auto pages = taken_page_list(entry);
        if (!pages) {
            selection = std::unexpected(pages.error());
        } else {
            selection = PagesTaken{pages->size(), pages->front()};
        }
    }
    entry.selection_cache.emplace(entry.page_range, selection);
    return selection;
}

}  // namespace ts::ui

/*
 * Finds the page list behind an expanded file's cards for build_grid_items, which asks again each
 * frame, and keeps the last result per entry id.
 */
#include "ui/combine_grid/expanded_pages.hpp"

#include <algorithm>

#include "ui/combine_ui/combine_actions.hpp"
#include "ui/combine_ui/page_choice.hpp"

namespace ts::ui {

std::optional<CachedPageList> expanded_page_list(std::map<std::uint64_t, CachedPageList>& cache,
                                                 const CombineEntry& entry) {
    if (!is_ready(entry)) return std::nullopt;
    auto it = cache.find(entry.id);
    // A stored list counts only while both its text and its page count match the entry; otherwise
    // the new lists replace it.
    if (it == cache.end() || it->second.text != entry.page_range ||
        it->second.page_count != entry.page_count) {
        auto pages = taken_page_list(entry);
        if (!pages) return std::nullopt;
        auto sorted = *pages;
        std::ranges::sort(sorted);
        CachedPageList value{entry.page_range, entry.page_count,
                             std::make_shared<const std::vector<std::uint64_t>>(std::move(*pages)),
                             std::make_shared<const std::vector<std::uint64_t>>(std::move(sorted))};
        it = cache.insert_or_assign(entry.id, std::move(value)).first;
    }
    const std::size_t count = it->second.pages->size();
    // Checked after the cache, so an over-long list stays stored and is refused on each call
    // without being worked out again.
    if (count == 0 || count > kMostExpandedPages) return std::nullopt;
    return it->second;
}

}  // namespace ts::ui

/*
 * Feeds a running search from the page caches. One function lists the pages whose text is still to
 * be extracted, the next searches the texts that have arrived and the last tells whether some are
 * left over for another frame. They share the set of searched pages in the find state, and each
 * returns at once when no search is incomplete, which also covers a closed find bar.
 */
#include "ui/canvas/find_worker.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "ui/canvas/find.hpp"

namespace ts::ui {

namespace {

// A page that was asked for but has not arrived still counts as needed, so repeated calls name it
// again.
bool still_needed(const FindState& find, const PageCaches& caches, std::uint64_t page) {
    return !find.searched.contains(page) && !caches.page_texts.contains(page) &&
           !caches.text_errors.contains(page);
}

}  // namespace

std::vector<std::uint64_t> search_text_pages(const ViewState& view, const PageCaches& caches,
                                             std::size_t limit) {
    std::vector<std::uint64_t> pages;
    if (!search_incomplete(view) || limit == 0) return pages;
    const FindState& find = *view.find;
    // The current page may lie beyond a document that has become shorter.
    const std::uint64_t centre = std::min(view.current_page, last_page(view));
    // Walks outwards in both directions: from 100 it tries 100, 101, 99, 102, 98. It ends at the
    // limit or once both sides have left the document.
    for (std::uint64_t d = 0; pages.size() < limit; ++d) {
        const bool after = centre + d < view.page_count;
        const bool before = d > 0 && d <= centre;
        if (!after && !before) break;
        if (after && still_needed(find, caches, centre + d)) pages.push_back(centre + d);
        if (before && pages.size() < limit && still_needed(find, caches, centre - d))
            pages.push_back(centre - d);
    }
    return pages;
}

std::size_t search_extracted_pages(ViewState& view, const PageCaches& caches,
                                   std::chrono::nanoseconds budget) {
    if (!search_incomplete(view)) return 0;
    // Failed pages cost no search time, so they are marked outside the budget; left unmarked, they
    // would keep the search incomplete.
    for (const auto& [page, error] : caches.text_errors)
        mark_page_searched(view, caches.page_texts, page);
    const auto start = std::chrono::steady_clock::now();
    std::size_t done = 0;
    for (const auto& [page, text] : caches.page_texts) {
        if (!view.find || view.find->searched.contains(page)) continue;
        // The budget counts only after the first page, so even a budget of zero makes progress.
        if (done > 0 && std::chrono::steady_clock::now() - start >= budget) break;
        add_page_matches(view, caches.page_texts, page);
        ++done;
    }
    // Reached once per search, as later calls return at the top.
    if (!search_incomplete(view) && view.find)
        base::logf(base::LogLevel::info, "tessolan::find", "search finished: {} matches in {} pages",
                   view.find->matches.size(), view.page_count);
    return done;
}

bool search_texts_at_hand(const ViewState& view, const PageCaches& caches) {
    if (!search_incomplete(view)) return false;
    const auto unsearched = [&](const auto& entry) {
        return !view.find->searched.contains(entry.first);
    };
    return std::ranges::any_of(caches.page_texts, unsearched) ||
           std::ranges::any_of(caches.text_errors, unsearched);
}

}  // namespace ts::ui

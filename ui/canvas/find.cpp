/*
 * Searches extracted page text and keeps the matches sorted by page and run, while pages may
 * arrive in any order. start_find resets the state and searches the text at hand; add_page_matches
 * and mark_page_searched then report later pages. Each of them ends by trying
 * choose_current_match, which waits until no unsearched page could supply a better first match.
 * Moving to a match ends in match_scroll_fraction, which writes the scroll request.
 */
#include "ui/canvas/find.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>

#include "text/text_queries.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/settings/text_trim.hpp"

namespace ts::ui {

namespace {

constexpr float kMatchMargin = 60.0f;  // page points shown above a match

// Trimming serves only this test; the search itself uses the query with its spaces.
bool has_query(const FindState& find) { return !trim_space(find.query).empty(); }

std::vector<FindMatch> search_page(const FindState& find, const render::PageText& text,
                                   std::uint64_t page) {
    std::vector<FindMatch> found;
    for (const auto& [first, end] :
         text::search_page_text(text, find.query, find.case_sensitive, find.whole_words,
                                  std::numeric_limits<std::size_t>::max()))
        found.push_back({page, first, end});
    return found;
}

bool by_position(const FindMatch& a, const FindMatch& b) {
    return std::tie(a.page, a.first_run, a.end_run) < std::tie(b.page, b.first_run, b.end_run);
}

// All pages first..last (inclusive) are searched.
bool searched_through(const FindState& find, std::uint64_t first, std::uint64_t last) {
    // An empty range is complete. Returning early also keeps the subtraction below from wrapping
    // and the two iterators from being out of order.
    if (last < first) return true;
    const auto from = find.searched.lower_bound(first);
    const auto to = find.searched.upper_bound(last);
    // Page numbers are unique in the set, so counting is enough: for pages 2 to 4, three entries
    // must lie in the range, as 4 - 2 + 1 = 3.
    return std::uint64_t(std::distance(from, to)) == last - first + 1;
}

// The first match at or after the start page, else the first of all, once
// no page before it can still bring an earlier one.
void choose_current_match(ViewState& view, const PageTexts& texts) {
    FindState& find = *view.find;
    // Once a match is current, later pages never replace the choice; they only shift its index.
    if (find.current_match || find.matches.empty()) return;
    const std::uint64_t start = std::min(find.start_page, last_page(view));
    const auto at_or_after = std::find_if(find.matches.begin(), find.matches.end(),
                                          [&](const FindMatch& m) { return m.page >= start; });
    std::size_t n = 0;
    if (at_or_after != find.matches.end()) {
        // With start page 5 and matches on pages 2 and 8, the one on page 8 is chosen only after
        // pages 5 to 8 are all searched, since page 6 could still bring a nearer one.
        if (!searched_through(find, start, at_or_after->page)) return;
        n = std::size_t(at_or_after - find.matches.begin());
    } else {
        // Wrapping to the first match needs proof that nothing follows: the start page through the
        // last must be searched, and then page 0 through the page of the first match.
        if (view.page_count == 0 || !searched_through(find, start, view.page_count - 1)) return;
        if (!searched_through(find, 0, find.matches.front().page)) return;
    }
    find.current_match = n;
    match_scroll_fraction(view, texts, find.matches[n].page);
}

}  // namespace

void start_find(ViewState& view, const PageTexts& texts) {
    if (!view.find) return;
    FindState& find = *view.find;
    find.query = find.input;
    find.matches.clear();
    find.current_match.reset();
    find.searched.clear();
    find.start_page = view.current_page;
    find.searching = has_query(find);
    // A blank query leaves the old results cleared and searching false, so pages arriving later
    // are ignored.
    if (!find.searching) return;
    for (const auto& [page, text] : texts) {
        if (!text || page >= view.page_count) continue;
        auto found = search_page(find, *text, page);
        find.matches.insert(find.matches.end(), found.begin(), found.end());
        find.searched.insert(page);
    }
    // The order in which texts yields its pages does not matter after this sort, and the binary
    // search in add_page_matches depends on it.
    std::stable_sort(find.matches.begin(), find.matches.end(), by_position);
    choose_current_match(view, texts);
}

void add_page_matches(ViewState& view, const PageTexts& texts, std::uint64_t page) {
    if (!view.find || !view.find->searching || page >= view.page_count) return;
    FindState& find = *view.find;
    const auto text = texts.find(page);
    if (text == texts.end() || !text->second) return;
    // A second report of the same page stops here, which keeps its matches from being added twice.
    if (!find.searched.insert(page).second) return;  // searched already
    auto found = search_page(find, *text->second, page);
    if (!found.empty()) {
        // The page had no matches in the list yet, so its whole block fits at the place of its
        // first one.
        const auto at =
            std::lower_bound(find.matches.begin(), find.matches.end(), found.front(), by_position);
        const std::size_t index = std::size_t(at - find.matches.begin());
        find.matches.insert(at, found.begin(), found.end());
        // Keeps the same match current after the insertion: with current 3 and two matches
        // inserted at index 1, it becomes 5.
        if (find.current_match && *find.current_match >= index) *find.current_match += found.size();
    }
    choose_current_match(view, texts);
}

void mark_page_searched(ViewState& view, const PageTexts& texts, std::uint64_t page) {
    if (!view.find || !view.find->searching || page >= view.page_count) return;
    if (!view.find->searched.insert(page).second) return;
    choose_current_match(view, texts);
}

bool search_incomplete(const ViewState& view) {
    // The searching flag stays set when the last page is done, so the number of searched pages
    // tells whether any remain.
    return view.find && view.find->searching && view.find->searched.size() < view.page_count;
}

void match_scroll_fraction(ViewState& view, const PageTexts& texts, std::uint64_t page) {
    float f = 0;
    if (view.find && view.find->current_match &&
        *view.find->current_match < view.find->matches.size()) {
        const FindMatch& match = view.find->matches[*view.find->current_match];
        const auto text = texts.find(match.page);
        if (text != texts.end() && text->second && match.first_run < text->second->size() &&
            page < view.page_heights.size()) {
            const float top = text->second->runs()[match.first_run].bbox[1];
            // With a match top at 210 and a usable height of 600, this gives (210 - 60) / 600 =
            // 0.25. A match less than 60 points from the top goes negative and is clamped to 0.
            f = (top - kMatchMargin) / usable_side(view.page_heights[page]);
            f = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
        }
    }
    // A match left over from a document that lost pages still lands on a page.
    const std::uint64_t target = std::min(page, last_page(view));
    view.scroll_request = ScrollRequest{target, f};
    view.current_page = target;
    view.scroll_momentum = WheelMomentum{};
}

void go_to_match(ViewState& view, const PageTexts& texts, std::size_t n) {
    if (!view.find || n >= view.find->matches.size()) return;
    // Set before the scrolling call below, which reads the match's position through current_match.
    view.find->current_match = n;
    go_to_page(view, view.find->matches[n].page);
    view.pending_position.reset();
    // Runs after go_to_page so that this scroll request, aimed at the match, is the one that
    // stands.
    match_scroll_fraction(view, texts, view.find->matches[n].page);
}

void find_next(ViewState& view, const PageTexts& texts, bool next) {
    if (!view.find || view.find->matches.empty()) return;
    const std::size_t n = view.find->matches.size();
    const auto& current = view.find->current_match;
    std::size_t target;
    if (!current || *current >= n)
        target = next ? 0 : n - 1;
    else
        target = next ? (*current + 1) % n : (*current + n - 1) % n;
    go_to_match(view, texts, target);
}

}  // namespace ts::ui

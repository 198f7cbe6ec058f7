#pragma once
// The row of dialogs that act on all pages or a range of them, optionally
// only the even or odd ones, and the pages such a choice names.
#include <cstdint>
#include <vector>

namespace ts::ui {

enum class PageSubset : std::uint8_t { AllInRange = 0, Even = 1, Odd = 2 };

struct PageRangeChoice {
    bool all_pages = true;
    std::uint64_t from = 1;  // page numbers from 1
    std::uint64_t to = 1;
    PageSubset subset = PageSubset::AllInRange;
    friend bool operator==(const PageRangeChoice&, const PageRangeChoice&) = default;
};

// "All pages", "Pages from" [from] "to" [to], "Subset" and its drop-down;
// edits the choice in place.
void page_range_row(PageRangeChoice& choice, std::uint64_t page_count);

// The drop-down list of the three subsets.
void page_subset_menu(PageSubset& subset);

// Zero-based indices of the chosen pages, ascending. Even and odd count
// page numbers from 1.
std::vector<std::uint64_t> pages_in_range_subset(const PageRangeChoice& choice,
                                                 std::uint64_t page_count);

}  // namespace ts::ui

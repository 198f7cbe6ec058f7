#pragma once
// The row of dialogs that act on all pages or a range of them, optionally
// only the even or odd ones, and the pages such a choice names.
#include <cstdint>
#include <string_view>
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

// "All pages", "Pages from {from} to {to}" with its two fields, "Subset" and
// its drop-down;
// edits the choice in place.
void page_range_row(PageRangeChoice& choice, std::uint64_t page_count);

// One line of a dialog whose radio buttons share `choice`: a sentence
// (display text, "From {from} to {to} of {pages}") whose text before the
// first field labels the radio button that sets it to `range_value`, with
// the from and to page numbers (1 to the page count, greyed while another
// choice is made) as its fields and the page count filled in. The caller
// raises `to` to `from` after it when smaller.
void page_range_row(std::uint8_t& choice, std::uint64_t& from, std::uint64_t& to,
                    std::uint64_t page_count, std::string_view sentence, std::uint8_t range_value);

// The drop-down list of the three subsets.
void page_subset_menu(PageSubset& subset);

// Zero-based indices of the chosen pages, ascending. Even and odd count
// page numbers from 1.
std::vector<std::uint64_t> pages_in_range_subset(const PageRangeChoice& choice,
                                                 std::uint64_t page_count);

}  // namespace ts::ui

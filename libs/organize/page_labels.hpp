#pragma once
// The document's page labels: the catalog's /PageLabels number tree read
// into ranges under fixed limits, written back as one flat tree, and the
// "Number pages" edit that gives a run of pages one numbering while every
// other page keeps its label.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

enum class PageLabelStyle {
    Decimal,
    UpperRoman,
    LowerRoman,
    UpperLetters,
    LowerLetters,
    Unnumbered
};

struct PageLabelRange {
    std::string prefix;       // UTF-8, at most 1024 bytes
    std::uint64_t start = 0;  // zero-based first page
    std::uint32_t first = 1;  // the number the start page shows
    PageLabelStyle style = PageLabelStyle::Decimal;

    friend bool operator==(const PageLabelRange&, const PageLabelRange&) = default;
};

// Sorted by start; empty when the document has no labels.
OrganizeResult<std::vector<PageLabelRange>> read_page_labels(const cos::Document& document);
// Replaces the whole tree; an empty list removes /PageLabels.
OrganizeResult<void> write_page_labels(cos::Document& document,
                                       std::span<const PageLabelRange> ranges);
// Numbers pages first..last (inclusive) and keeps every other page's label.
OrganizeResult<void> set_page_labels(cos::Document& document, std::uint64_t first_page,
                                     std::uint64_t last_page, PageLabelStyle style,
                                     const std::string& prefix, std::uint32_t first_number);

// The numeric part for display; never fails (decimal digits when too long).
std::string label_for_page_number(PageLabelStyle style, std::uint64_t number);
OrganizeResult<std::string> format_label_number(PageLabelStyle style, std::uint64_t number,
                                                std::size_t limit);
OrganizeResult<std::uint32_t> label_number_at(const PageLabelRange& range, std::uint64_t page);
// The covering range, or the default range when none covers the page.
PageLabelRange range_in_effect(std::span<const PageLabelRange> ranges, std::uint64_t page);
OrganizeResult<void> check_label_ranges(std::span<const PageLabelRange> ranges,
                                        std::uint64_t page_count);

// The error every page-label failure reports.
OrganizeError page_label_error(std::string_view reason);

}  // namespace ts::organize

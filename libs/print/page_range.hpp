#pragma once
// What the user types into "Pages to Print" (and other page-range boxes),
// turned into the pages to print in the order given.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/print_error.hpp"

namespace ts::print {

enum class PageSubset : std::uint8_t { All = 0, Odd = 1, Even = 2 };

// 0-based page indices; order and repeats are meaningful (a repeated page is
// printed again).
using PageList = std::vector<std::uint64_t>;

// Each listed range expanded in order, then the subset and reversal applied.
// No text (or only white space) means every page. `labels` holds one label per
// page, or nothing when the document has none.
std::expected<PageList, PrintError> parse_print_page_range(std::optional<std::string_view> text,
                                                           std::uint64_t page_count,
                                                           const std::vector<std::string>& labels,
                                                           PageSubset subset, bool reverse);

// Keeps the odd or even positions of the list (not page numbers), then
// reverses it when asked; an empty result is NoPages.
std::expected<PageList, PrintError> apply_page_subset(PageList pages, PageSubset subset, bool reverse);

// One page reference: a label (labels win over numbers) or a 1-based number.
std::expected<std::uint64_t, PrintError> resolve_page_ref(std::string_view text, std::uint64_t page_count,
                                                          const std::vector<std::string>& labels);

}  // namespace ts::print

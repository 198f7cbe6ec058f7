#pragma once
// Page lists as users and the automation channel type them ("1-3, 5"):
// the distinct pages in ascending order, or the item that is wrong.
#include <cstdint>
#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "print/print_error.hpp"

namespace ts::ui {

std::expected<std::vector<std::uint64_t>, print::PrintError> parse_page_ranges(
    std::string_view text, std::uint64_t page_count);

// One 1-based page number as a 0-based index.
std::expected<std::uint64_t, print::PrintError> parse_page_number(std::string_view text,
                                                                  std::uint64_t page_count);

// The pages as runs of 1-based numbers: {0, 1, 2, 5} is "1-3, 6"; the empty
// set is the empty text.
std::string format_page_set(const std::set<std::uint64_t>& pages);

}  // namespace ts::ui

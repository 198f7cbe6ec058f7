#pragma once
// Page lists as users and the automation channel type them ("1-3, 5"):
// the distinct pages in ascending order, or the item that is wrong.
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "print/print_error.hpp"

namespace ts::ui {

std::expected<std::vector<std::uint64_t>, print::PrintError> parse_page_ranges(std::string_view text,
                                                                               std::uint64_t page_count);

// One 1-based page number as a 0-based index.
std::expected<std::uint64_t, print::PrintError> parse_page_number(std::string_view text,
                                                                  std::uint64_t page_count);

}  // namespace ts::ui

#pragma once
// Page-label numbering in letters and roman numerals.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ts::cos {

// Output is capped at min(limit, 1024) bytes; past that the result is nothing.
inline constexpr std::size_t kMaxLabelBytes = 1024;

// 1 -> a, 26 -> z, 27 -> aa, 53 -> aaa; 0 counts as 1.
std::optional<std::string> letter_label(std::uint64_t n, std::size_t limit);
// Lower-case, greedy; 0 gives "", 4000 gives "mmmm".
std::optional<std::string> roman_numeral(std::uint64_t n, std::size_t limit);

}  // namespace ts::cos

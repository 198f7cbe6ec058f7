#pragma once
// The Unicode bidirectional algorithm (UAX #9) applied to one row of text
// taken as one line: its base direction and its level runs in visual order.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ts::fonts {

// A level run: the bytes [begin, end) of the row, all at one embedding level.
struct BidiRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::uint8_t level = 0;
    bool operator==(const BidiRun&) const = default;
};

// Paragraph level by rules P2 and P3: 1 when the first strong character
// outside isolates is R or AL, else 0 (also when a paragraph separator comes
// first or there is no strong character).
std::uint8_t paragraph_level(std::string_view row);

// Resolves the levels of the whole row at the given paragraph level, applies
// rule L1 to the row as one line and returns its level runs in visual order
// (rule L2), left to right. Invalid UTF-8 counts as U+FFFD.
std::vector<BidiRun> visual_runs(std::string_view row, std::uint8_t paragraph_level);

// The character a right-to-left run shows in place of `c` (a paired
// bracket's mirror), else `c`.
char32_t mirrored(char32_t c);

// The row's characters as drawn left to right: its runs in visual order at
// its own paragraph level, each right-to-left run reversed and mirrored.
std::vector<char32_t> visual_order(std::string_view row);

}  // namespace ts::fonts

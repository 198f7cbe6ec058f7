/*
 * Turns a number into a repeated letter or a lower-case roman numeral, each returning nullopt
 * before its text could outgrow the cap.
 */
#include "cos/page_labels.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace ts::cos {

std::optional<std::string> letter_label(std::uint64_t n, std::size_t limit) {
    const std::uint64_t m = n == 0 ? 0 : n - 1;
    // For n = 28, m is 27, so repeat is 2 and the letter is 27 % 26 = 1: "bb".
    const std::uint64_t repeat = m / 26 + 1;
    if (repeat > std::min(limit, kMaxLabelBytes)) return std::nullopt;
    return std::string(static_cast<std::size_t>(repeat), static_cast<char>('a' + m % 26));
}

std::optional<std::string> roman_numeral(std::uint64_t n, std::size_t limit) {
    // Values must descend: with 5 ahead of 9, 9 would come out as "viv".
    static constexpr std::array<std::pair<std::uint64_t, std::string_view>, 13> kTable = {{
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"},
    }};
    const std::size_t cap = std::min(limit, kMaxLabelBytes);
    std::string out;
    for (const auto& [value, text] : kTable) {
        // The remainder stays below the previous row's value, so only "m" can repeat more than
        // three times.
        const std::uint64_t count = n / value;
        // Checked before appending, so a huge n never builds a huge string.
        if (count > (cap - out.size()) / text.size()) return std::nullopt;
        for (std::uint64_t i = 0; i < count; ++i) out += text;
        n %= value;
    }
    return out;
}

}  // namespace ts::cos

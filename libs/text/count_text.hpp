#pragma once
// The word count's counting rules for one page's joined text: words by the
// default word boundaries of Unicode, characters as scalar values.
#include <cstdint>
#include <string_view>

namespace ts::text {

struct TextCounts {
    std::uint64_t words = 0;
    std::uint64_t characters = 0;
    std::uint64_t characters_without_spaces = 0;
    friend bool operator==(const TextCounts&, const TextCounts&) = default;
};

// A word is a boundary segment holding a letter or number (Alphabetic, or
// general category Nd, Nl or No). Bytes that are not UTF-8 count as one
// character each and never as part of a word.
TextCounts count_text(std::string_view utf8);

}  // namespace ts::text

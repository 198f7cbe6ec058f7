#pragma once
// What the find-and-redact tool looks for: the matches of one pattern over a
// page's characters, and the distinct words and phrases of a word list.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "redact/patterns.hpp"

namespace ts::redact {

struct MatchRange {
    std::size_t start = 0;
    std::size_t end = 0;  // past the last character; start < end
    friend bool operator==(const MatchRange&, const MatchRange&) = default;
};

inline constexpr std::size_t kSearchTermChars = 256;
inline constexpr std::size_t kSearchTerms = 1000;

// Non-overlapping matches in ascending order; nothing is looked for inside
// an earlier match.
std::vector<MatchRange> find_pattern_matches(PatternKind kind, Chars text);

// One entry per line (LF or CRLF), trimmed of Unicode white space, cut to
// its first 256 characters, without blanks or repeats; at most 1000 entries.
// Invalid UTF-8 reads as U+FFFD.
std::vector<std::string> parse_search_terms(std::string_view text);

}  // namespace ts::redact

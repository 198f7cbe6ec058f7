/*
 * Scans characters with the finder of one pattern kind, and splits a word list into distinct
 * terms; the two functions share no state and both keep their results in input order.
 */
#include "redact/text_search.hpp"

#include <unordered_set>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::redact {

std::vector<MatchRange> find_pattern_matches(PatternKind kind, Chars text) {
    std::vector<MatchRange> matches;
    auto index = static_cast<std::size_t>(kind);
    if (index >= kPatternKindCount) return matches;
    const Finder finder = kPatternFinders[index];
    for (std::size_t position = 0; position < text.size();) {
        FinderResult found = finder(text, position);
        // A match of length zero counts as no match, so the position moves on at each turn and the
        // loop ends.
        if (found.matched && found.length > 0) {
            matches.push_back({position, position + found.length});
            position += found.length;
        } else {
            ++position;
        }
    }
    return matches;
}

std::vector<std::string> parse_search_terms(std::string_view text) {
    std::vector<std::string> terms;
    std::unordered_set<std::string> seen;
    std::size_t start = 0;
    while (start <= text.size() && terms.size() < kSearchTerms) {
        std::size_t end = text.find('\n', start);
        bool last = end == std::string_view::npos;
        std::string_view line = text.substr(start, last ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r' && !last) line.remove_suffix(1);
        // One past the size ends the loop. A text ending in a newline leaves start equal to the
        // size, giving one more empty line that is dropped below.
        start = last ? text.size() + 1 : end + 1;

        std::string readable = base::utf8_lossy(line);
        std::string_view trimmed = base::trim_white_space(readable);
        std::size_t cut = 0;
        for (std::size_t chars = 0; cut < trimmed.size() && chars < kSearchTermChars; ++chars) {
            base::next_code_point(trimmed, cut);
        }
        std::string term(trimmed.substr(0, cut));
        // Compared after the cut, so long lines that share their first 256 characters give one
        // term.
        if (term.empty() || seen.contains(term)) continue;
        seen.insert(term);
        terms.push_back(std::move(term));
    }
    return terms;
}

}  // namespace ts::redact

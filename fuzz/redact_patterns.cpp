// Random code points through every sensitive-text finder and random bytes
// through the word-list parser: matches stay inside the text, ascending and
// apart, and the word list keeps its limits.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/utf8.hpp"
#include "redact/text_search.hpp"

namespace {

using namespace ts;

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char32_t> chars;
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        // Mostly the characters the finders care about, sometimes any code point.
        std::uint32_t value = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16);
        chars.push_back(value & 0x800000 ? value & 0x10FFFF
                                         : U" 0123456789-.()+@/,:aZéıİŞ"[value % 26]);
    }
    for (std::size_t kind = 0; kind < redact::kPatternKindCount; ++kind) {
        std::size_t end = 0;
        for (const redact::MatchRange& range :
             redact::find_pattern_matches(static_cast<redact::PatternKind>(kind), chars)) {
            check(range.start >= end && range.start < range.end && range.end <= chars.size());
            end = range.end;
        }
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> terms = redact::parse_search_terms(text);
    check(terms.size() <= redact::kSearchTerms);
    for (const std::string& term : terms) {
        check(!term.empty() && base::code_points(term).size() <= redact::kSearchTermChars);
    }
    return 0;
}

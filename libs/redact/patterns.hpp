#pragma once
// Hand-written finders for five kinds of sensitive text over a page's
// characters (white space already turned into U+0020). Each finder decides
// whether a match starts at one position and how long it is; windows are
// bounded so a finder call costs little whatever the text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ts::redact {

enum class PatternKind : std::uint8_t {
    PhoneNumbers = 0,
    EmailAddresses = 1,
    CreditCards = 2,
    SocialSecurityNumbers = 3,
    Dates = 4,
};
inline constexpr std::size_t kPatternKindCount = 5;

// "Phone Numbers", "Email Addresses", "Credit Cards", "Social Security
// Numbers", "Dates".
std::string_view pattern_kind_label(PatternKind kind);

using Chars = std::span<const char32_t>;

struct FinderResult {
    bool matched = false;
    std::size_t length = 0;  // characters from the position; only with `matched`
};

// Each takes the characters and a position below their count.
FinderResult find_phone_numbers(Chars text, std::size_t position);
FinderResult find_email_addresses(Chars text, std::size_t position);
FinderResult find_card_numbers(Chars text, std::size_t position);
FinderResult find_ssn_numbers(Chars text, std::size_t position);
FinderResult find_dates(Chars text, std::size_t position);

using Finder = FinderResult (*)(Chars, std::size_t);
// Indexed by PatternKind.
inline constexpr Finder kPatternFinders[kPatternKindCount] = {
    find_phone_numbers, find_email_addresses, find_card_numbers, find_ssn_numbers, find_dates};

// A month name or abbreviation (English, Turkish, German, French, Italian)
// standing as a word at the position.
FinderResult find_month_word(Chars text, std::size_t position);
// Whether `name` (lower-case UTF-8) stands at the position, compared
// case-insensitively with I, İ and ı all read as i, and not followed by a letter.
FinderResult match_month_name(Chars text, std::size_t position, std::string_view name);

// Letters and digits, except those of scripts written without spaces
// between words.
bool is_word_character(char32_t c);

}  // namespace ts::redact

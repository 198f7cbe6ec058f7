/*
 * Tests whether a phone number, email address, card number, social security number or date begins
 * exactly at position p of a text, and gives its length if so. The finders also look at the
 * characters around a candidate, so that a piece of a longer run is not taken for a whole one.
 * Dates rest on the month word search, and the phone finder asks the date finder before it takes
 * certain numbers with a leading zero. p must lie inside the text, since c[p] is read unchecked.
 */
#include "redact/patterns.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "base/utf8.hpp"

namespace ts::redact {
namespace {

// Names in five languages, in lower case. Some stand twice, such as april and august; the search
// replaces a match only with a longer one, so a repeat changes nothing.
constexpr std::array<std::string_view, 60> kMonthNames = {
    "january",   "february", "march",    "april",    "may",       "june",    "july",     "august",
    "september", "october",  "november", "december", "ocak",      "şubat",   "mart",     "nisan",
    "mayıs",     "haziran",  "temmuz",   "ağustos",  "eylül",     "ekim",    "kasım",    "aralık",
    "januar",    "februar",  "märz",     "april",    "mai",       "juni",    "juli",     "august",
    "september", "oktober",  "november", "dezember", "janvier",   "février", "mars",     "avril",
    "mai",       "juin",     "juillet",  "août",     "septembre", "octobre", "novembre", "décembre",
    "gennaio",   "febbraio", "marzo",    "aprile",   "maggio",    "giugno",  "luglio",   "agosto",
    "settembre", "ottobre",  "novembre", "dicembre"};

constexpr std::array<std::string_view, 24> kMonthAbbreviations = {
    "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec",
    "oca", "şub", "mar", "nis", "may", "haz", "tem", "ağu", "eyl", "eki", "kas", "ara"};

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// U+00AA is the first alphabetic character past ASCII, and the upper bound keeps values that are
// no code points away from ICU.
bool is_letter(char32_t c) {
    return is_ascii_letter(c) || (c >= 0xAA && c <= 0x10FFFF &&
                                  u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC));
}

bool is_alphanumeric(char32_t c) {
    if (is_letter(c) || is_digit(c)) return true;
    if (c < 0xB2 || c > 0x10FFFF) return false;
    auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_local_part(char32_t c) {
    return is_word_character(c) || c == U'.' || c == U'_' || c == U'%' || c == U'+' || c == U'-';
}

bool is_separator(char32_t c) {
    return c == U' ' || c == U'(' || c == U'-' || c == U'.' || c == U')';
}

// I, İ and ı all become i, so that KASIM, kasım and kasim compare equal. The mapping is one to
// one, so folding does not change a length.
char32_t fold(char32_t c) {
    if (c == U'I' || c == 0x130 || c == 0x131) return U'i';
    if (c > 0x10FFFF) return c;
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

// Consecutive digits from `from`, counted up to `cap`.
std::size_t digit_run(Chars c, std::size_t from, std::size_t cap) {
    std::size_t k = 0;
    while (k < cap && from + k < c.size() && is_digit(c[from + k])) ++k;
    return k;
}

std::size_t skip_spaces(Chars c, std::size_t k) {
    while (k < c.size() && c[k] == U' ') ++k;
    return k;
}

// Four digits at `y` and no digit after them.
FinderResult year_at(Chars c, std::size_t p, std::size_t y) {
    // Counting up to five tells a four-digit year from a longer number. The length runs from p,
    // the start of the whole date, not from the year.
    if (digit_run(c, y, 5) != 4) return {};
    return {true, y + 4 - p};
}

// Sums the digits from the right, doubling every second one and taking 9 off a result above 9.
// Separators are skipped without upsetting the alternation. For 18 the sum is 8 + 2 = 10, which
// passes. A range without digits passes too, so the caller must check the count.
bool luhn(Chars c, std::size_t from, std::size_t to) {
    int sum = 0;
    bool doubled = false;
    for (std::size_t k = to; k > from; --k) {
        if (!is_digit(c[k - 1])) continue;
        int d = static_cast<int>(c[k - 1] - U'0');
        if (doubled) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        sum += d;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

}  // namespace

std::string_view pattern_kind_label(PatternKind kind) {
    switch (kind) {
        case PatternKind::PhoneNumbers:
            return "Phone Numbers";
        case PatternKind::EmailAddresses:
            return "Email Addresses";
        case PatternKind::CreditCards:
            return "Credit Cards";
        case PatternKind::SocialSecurityNumbers:
            return "Social Security Numbers";
        case PatternKind::Dates:
            return "Dates";
    }
    return "";
}

// The listed ranges do not count as word characters although they hold letters. An email address
// that follows Chinese text without a space can thus start at its first Latin letter.
bool is_word_character(char32_t c) {
    if (is_ascii_letter(c) || is_digit(c)) return true;
    static constexpr std::pair<char32_t, char32_t> kUnspaced[] = {
        {0x0E00, 0x0EFF}, {0x1000, 0x109F}, {0x1100, 0x11FF}, {0x1780, 0x17FF}, {0x2E80, 0x9FFF},
        {0xA960, 0xA97F}, {0xAC00, 0xD7FF}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF}, {0x20000, 0x3FFFF}};
    for (const auto& [low, high] : kUnspaced) {
        if (c >= low && c <= high) return false;
    }
    return is_alphanumeric(c);
}

// Lengths are in code points, not bytes: şubat gives 5 though it takes 6 bytes. A letter right
// after the name refuses it, so may is not found in mayor but is found in May5.
FinderResult match_month_name(Chars c, std::size_t p, std::string_view name) {
    std::size_t k = p;
    for (std::size_t at = 0; at < name.size();) {
        char32_t want = base::next_code_point(name, at);
        if (k >= c.size() || fold(c[k]) != fold(want)) return {};
        ++k;
    }
    if (k < c.size() && is_letter(c[k])) return {};
    return {true, k - p};
}

// The folded first character of each name, to spare the full comparison
// at almost every position.
template <std::size_t N>
std::array<char32_t, N> first_characters(const std::array<std::string_view, N>& names) {
    std::array<char32_t, N> firsts{};
    for (std::size_t i = 0; i < N; ++i) {
        std::size_t at = 0;
        firsts[i] = fold(base::next_code_point(names[i], at));
    }
    return firsts;
}

FinderResult find_month_word(Chars c, std::size_t p) {
    if (!is_letter(c[p]) || (p > 0 && is_alphanumeric(c[p - 1]))) return {};
    static const auto kNameFirsts = first_characters(kMonthNames);
    static const auto kAbbreviationFirsts = first_characters(kMonthAbbreviations);
    const char32_t first = fold(c[p]);
    FinderResult best;
    for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
        if (kNameFirsts[i] != first) continue;
        FinderResult found = match_month_name(c, p, kMonthNames[i]);
        if (found.matched && found.length > best.length) best = found;
    }
    // Abbreviations are tried only where no full name fits. A dot after one is taken into the
    // length, so Jan. gives 4.
    if (best.matched) return best;
    for (std::size_t i = 0; i < kMonthAbbreviations.size(); ++i) {
        if (kAbbreviationFirsts[i] != first) continue;
        FinderResult found = match_month_name(c, p, kMonthAbbreviations[i]);
        if (!found.matched) continue;
        if (p + found.length < c.size() && c[p + found.length] == U'.') ++found.length;
        return found;
    }
    return {};
}

FinderResult find_phone_numbers(Chars c, std::size_t p) {
    const std::size_t n = c.size();
    const bool plus = c[p] == U'+';
    if (plus || c[p] == U'(') {
        if (p + 1 >= n || !is_digit(c[p + 1])) return {};
    } else if (!is_digit(c[p])) {
        return {};
    }
    if (p > 0) {
        // At the 9 of +90 the plus refuses the start, so the number is not found again without its
        // plus.
        if (is_alphanumeric(c[p - 1]) || c[p - 1] == U'+') return {};
        // A separator run just after a digit would make this the tail of an earlier number.
        for (std::size_t k = p; k > 0 && is_separator(c[k - 1]); --k) {
            if (k >= 2 && is_digit(c[k - 2])) return {};
        }
    }
    const std::size_t s = plus ? p + 1 : p;
    const std::size_t limit = std::min(n, s + 28);
    std::size_t e = s;
    std::size_t digits = 0;
    // e moves only on a digit, so a trailing separator or bracket stays out of the match.
    for (std::size_t i = s; i < limit; ++i) {
        char32_t ch = c[i];
        if (is_digit(ch)) {
            ++digits;
            e = i + 1;
        } else if (ch == U'(' || ch == U')') {
            continue;
        } else if (ch == U' ' || ch == U'-' || ch == U'.') {
            if (i + 1 >= n || !(is_digit(c[i + 1]) || c[i + 1] == U'(')) break;
        } else {
            break;
        }
    }
    // A bare run such as 4155550123 is refused here, while 415-555-0123 goes on.
    if (std::all_of(c.begin() + static_cast<std::ptrdiff_t>(s),
                    c.begin() + static_cast<std::ptrdiff_t>(e), is_digit)) {
        return {};
    }
    // A digit after the scanned part, even across several separators, means that the number goes
    // on, and a piece of it must not match.
    if (e < n) {
        if (is_digit(c[e])) return {};
        std::size_t k = e;
        while (k < n && is_separator(c[k])) ++k;
        if (k < n && is_digit(c[k])) return {};
    }
    // Without a plus, ten or eleven digits are enough. Other counts need a leading zero followed
    // directly by a digit, and must not read as a date: 01.02.2024 has eight digits and starts
    // with 01, but find_dates matches it, so it is no phone number.
    bool counted = false;
    if (plus) {
        counted = digits >= 8 && digits <= 15;
    } else if (digits == 10 || digits == 11) {
        counted = true;
    } else {
        std::size_t first = s;
        while (!is_digit(c[first])) ++first;
        counted = c[first] == U'0' && digits >= 7 && digits <= 15 && digit_run(c, first, 2) >= 2 &&
                  !find_dates(c, p).matched;
    }
    if (!counted) return {};
    return {true, e - p};
}

FinderResult find_email_addresses(Chars c, std::size_t p) {
    const std::size_t n = c.size();
    // A match may start only at the beginning of a local part, so john.doe is not found again at
    // doe.
    if (!is_local_part(c[p]) || (p > 0 && is_local_part(c[p - 1]))) return {};
    std::size_t a = p;
    bool has_word = false;
    while (a < n && is_local_part(c[a])) has_word = is_word_character(c[a++]) || has_word;
    if (a >= n || c[a] != U'@' || !has_word) return {};
    std::size_t d = a + 1;
    std::size_t last_dot = 0;
    bool has_dot = false;
    // A dot belongs to the domain only when a word character follows, which leaves out the full
    // stop that ends a sentence.
    while (d < n) {
        if (is_word_character(c[d]) || c[d] == U'-') {
            ++d;
        } else if (c[d] == U'.' && d + 1 < n && is_word_character(c[d + 1])) {
            has_dot = true;
            last_dot = d++;
        } else {
            break;
        }
    }
    if (!has_dot || d - last_dot - 1 < 2) return {};
    for (std::size_t k = last_dot + 1; k < d; ++k) {
        if (!is_letter(c[k])) return {};
    }
    return {true, d - p};
}

FinderResult find_card_numbers(Chars c, std::size_t p) {
    const std::size_t n = c.size();
    if (!is_digit(c[p]) || (p > 0 && is_digit(c[p - 1]))) return {};
    // The window has room for 19 digits and ten separators; a digit just past it refuses the match
    // below.
    const std::size_t limit = std::min(n, p + 29);
    std::size_t e = p;
    std::size_t digits = 0;
    for (std::size_t i = p; i < limit; ++i) {
        if (is_digit(c[i])) {
            ++digits;
            e = i + 1;
        } else if ((c[i] == U' ' || c[i] == U'-') && i + 1 < n && is_digit(c[i + 1])) {
            continue;
        } else {
            break;
        }
    }
    if (e < n) {
        if (is_digit(c[e])) return {};
        std::size_t k = e;
        while (k < n && (c[k] == U' ' || c[k] == U'-')) ++k;
        if (k < n && is_digit(c[k])) return {};
    }
    // Up to four trailing digits may be left out, ending at a group boundary.
    std::size_t q = e;
    // In 4111 1111 1111 1111 123 all 19 digits together fail the checksum. Dropping one or two
    // digits ends inside the last group, which is no boundary; dropping three puts q on the space,
    // and the 16 digits left pass, so the match is 19 characters long.
    for (std::size_t dropped = 0; dropped <= 4 && dropped < digits; ++dropped) {
        bool boundary = dropped == 0 || c[q] == U' ' || c[q] == U'-';
        std::size_t count = digits - dropped;
        if (boundary && count >= 13 && count <= 19 && luhn(c, p, q)) return {true, q - p};
        --q;  // past the last digit of [p, q)
        while (q > p && !is_digit(c[q - 1])) --q;
    }
    return {};
}

FinderResult find_ssn_numbers(Chars c, std::size_t p) {
    const std::size_t n = c.size();
    if (p > 0 && is_digit(c[p - 1])) return {};
    // This test comes before the loop so that c[p + k] stays inside the text.
    if (p + 11 > n) return {};
    for (std::size_t k = 0; k < 11; ++k) {
        char32_t ch = c[p + k];
        bool separator_place = k == 3 || k == 6;
        if (separator_place ? !(ch == U'-' || ch == U' ') : !is_digit(ch)) return {};
    }
    if (p + 11 < n && is_digit(c[p + 11])) return {};
    // Numbers whose first group begins with 9 or is 000 or 666 are not issued.
    if (c[p] == U'9') return {};
    if (c[p] == c[p + 1] && c[p] == c[p + 2] && (c[p] == U'0' || c[p] == U'6')) return {};
    return {true, 11};
}

FinderResult find_dates(Chars c, std::size_t p) {
    const std::size_t n = c.size();
    if (p > 0 && is_alphanumeric(c[p - 1])) return {};
    if (!is_digit(c[p])) {
        FinderResult month = find_month_word(c, p);
        if (!month.matched) return {};
        std::size_t k = skip_spaces(c, p + month.length);
        // Counting up to three keeps a year from passing as a day: in May 2024 the run gives 3 and
        // is refused.
        std::size_t day = digit_run(c, k, 3);
        if (day == 0 || day > 2) return {};
        k += day;
        if (k < n && c[k] == U',') ++k;
        return year_at(c, p, skip_spaces(c, k));
    }
    const std::size_t m = digit_run(c, p, 5);
    if (m >= 5) return {};
    const std::size_t j = p + m;
    if (j < n && (c[j] == U'-' || c[j] == U'.' || c[j] == U'/')) {
        const char32_t separator = c[j];
        std::size_t second = digit_run(c, j + 1, 3);
        std::size_t t = j + 1 + second;
        if (second >= 1 && second <= 2 && t < n && c[t] == separator) {
            std::size_t third = digit_run(c, t + 1, 5);
            // Four digits in front make the last group a day; otherwise it is a year. 2024-05-17
            // gives 4 + 1 + 2 + 1 + 2 = 10. Both separators must be the same, so 17/05-2024 does
            // not get here. Group lengths are tested, not values.
            bool fits = m == 4 ? third >= 1 && third <= 2 : third >= 2 && third <= 4;
            if (fits && m != 3) return {true, m + 1 + second + 1 + third};
        }
    }
    // From here on a day must be followed by a month word. The dot in 17. Mai 2024 is stepped
    // over, but a space has to come next.
    if (m > 2 || j >= n) return {};
    std::size_t q = c[j] == U'.' ? j + 1 : j;
    if (q >= n || c[q] != U' ') return {};
    q = skip_spaces(c, q);
    if (q >= n) return {};
    FinderResult month = find_month_word(c, q);
    if (!month.matched) return {};
    return year_at(c, p, skip_spaces(c, q + month.length));
}

}  // namespace ts::redact

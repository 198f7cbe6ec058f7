/*
 * Scans decoded text from left to right for web and e-mail addresses and returns each one's
 * character range and link target. A position is tried only when no letter or digit, in the
 * Unicode sense, stands before it: first as a web address, then as e-mail. The web check finds its
 * end and its counts in tables built once per call, while the e-mail check walks the characters
 * itself under fixed length limits. A match moves the scan to its end, which keeps the results in
 * order and apart.
 */
#include "annot/web_addresses.hpp"

#include <unicode/uchar.h>

#include <array>
#include <optional>
#include <string_view>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::annot {
namespace {

constexpr std::size_t kMaxLocalPart = 64;
constexpr std::size_t kMaxDomain = 253;
constexpr std::size_t kMaxLabel = 63;

bool is_alphanumeric(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(cp);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_ascii_alnum(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_local_char(char32_t c) {
    return is_ascii_alnum(c) || c == '.' || c == '_' || c == '+' || c == '%' || c == '-';
}

bool is_domain_char(char32_t c) { return is_ascii_alnum(c) || c == '-' || c == '.'; }

bool is_delimiter(char32_t c) {
    constexpr std::u32string_view kStops = U"<>\"'()[]{}";
    return base::is_white_space(c) || kStops.find(c) != std::u32string_view::npos;
}

bool is_trailing_punctuation(char32_t c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?';
}

char32_t ascii_lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Only the text is lowered, so `prefix` must already be in lower case. `at` must not exceed the
// text's size, or the unsigned subtraction would wrap round.
bool starts_with_ascii(std::span<const char32_t> text, std::size_t at, std::u32string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        if (ascii_lower(text[at + k]) != prefix[k]) return false;
    }
    return true;
}

std::size_t utf8_length(char32_t c) {
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000 || c > 0x10FFFF) return 3;  // invalid values become U+FFFD
    return 4;
}

std::string utf8_of(std::span<const char32_t> text, std::size_t start, std::size_t end) {
    std::string out;
    for (std::size_t k = start; k < end; ++k) base::append_utf8(out, text[k]);
    return out;
}

// What each scan position needs in constant time: where the next delimiter
// is, and prefix sums of full stops and UTF-8 bytes. Rescanning from every
// candidate would be quadratic in a text of "http://" repeated.
struct ScanTables {
    std::vector<std::size_t> next_delimiter;  // n + 1 entries
    std::vector<std::size_t> stops_before;    // full stops in [0, i)
    std::vector<std::size_t> bytes_before;    // UTF-8 bytes of [0, i)

    explicit ScanTables(std::span<const char32_t> text)
        : next_delimiter(text.size() + 1, text.size()),
          stops_before(text.size() + 1, 0),
          bytes_before(text.size() + 1, 0) {
        // Filled from the back, since a character that is no delimiter takes the answer of its
        // right neighbour. The extra last entry holds n, the end for text with no delimiter left.
        // "ab c" gives 2, 2, 2, 4, 4.
        for (std::size_t k = text.size(); k-- > 0;) {
            next_delimiter[k] = is_delimiter(text[k]) ? k : next_delimiter[k + 1];
        }
        // Entry i leaves out character i itself, so the difference of two entries is the total for
        // the range between them.
        for (std::size_t k = 0; k < text.size(); ++k) {
            stops_before[k + 1] = stops_before[k] + (text[k] == '.' ? 1 : 0);
            bytes_before[k + 1] = bytes_before[k] + utf8_length(text[k]);
        }
    }
};

std::optional<WebAddressMatch> web_address_at(std::span<const char32_t> text, std::size_t i,
                                              const ScanTables& tables) {
    if (!starts_with_ascii(text, i, U"www.") && !starts_with_ascii(text, i, U"http://") &&
        !starts_with_ascii(text, i, U"https://")) {
        return std::nullopt;
    }
    std::size_t end = tables.next_delimiter[i];
    while (end > i && is_trailing_punctuation(text[end - 1])) --end;
    const bool long_enough = tables.bytes_before[end] - tables.bytes_before[i] >= 7;
    const bool has_stop = tables.stops_before[end] > tables.stops_before[i];
    if (!long_enough || !has_stop) return std::nullopt;
    std::string candidate = utf8_of(text, i, end);
    std::string target = starts_with_ascii(text, i, U"www.") ? "http://" + candidate : candidate;
    return WebAddressMatch{i, end, std::move(target)};
}

// Checks [start, end) label by label. The loop runs on to k == end so that the last label, which
// no full stop closes, goes through the same tests as the others.
bool valid_domain(std::span<const char32_t> text, std::size_t start, std::size_t end) {
    if (start >= end) return false;
    std::size_t labels = 0;
    std::size_t label_start = start;
    for (std::size_t k = start; k <= end; ++k) {
        if (k < end && text[k] != '.') continue;
        const std::size_t length = k - label_start;
        // Must come before the character tests: for an empty label, text[k - 1] would lie in front
        // of the label.
        if (length < 1 || length > kMaxLabel) return false;
        if (!is_ascii_alnum(text[label_start]) || !is_ascii_alnum(text[k - 1])) return false;
        ++labels;
        // The last label needs two characters, so "ex.c" is refused.
        if (k == end && length < 2) return false;
        label_start = k + 1;
    }
    return labels >= 2;
}

std::optional<WebAddressMatch> email_address_at(std::span<const char32_t> text, std::size_t i) {
    const std::size_t n = text.size();
    if (i > 0) {
        const char32_t before = text[i - 1];
        if (is_local_char(before) || before == '@') return std::nullopt;
    }
    std::size_t j = i;
    while (j < n && is_local_char(text[j])) {
        // Reached only when a 65th local character follows, so exactly 64 pass. It also bounds the
        // walk from each start.
        if (j - i == kMaxLocalPart) return std::nullopt;
        ++j;
    }
    if (j == i || j >= n || text[j] != '@') return std::nullopt;
    if (text[i] == '.' || text[j - 1] == '.') return std::nullopt;
    for (std::size_t k = i + 1; k < j; ++k) {
        if (text[k] == '.' && text[k - 1] == '.') return std::nullopt;
    }
    std::size_t k = j + 1;
    while (k < n && is_domain_char(text[k])) {
        if (k - (j + 1) == kMaxDomain) return std::nullopt;
        ++k;
    }
    std::size_t d = k;
    while (d > j + 1 && text[d - 1] == '.') --d;
    if (d < n && (is_ascii_alnum(text[d]) || text[d] == '@' || text[d] == '_')) return std::nullopt;
    if (!valid_domain(text, j + 1, d)) return std::nullopt;
    return WebAddressMatch{i, d, "mailto:" + utf8_of(text, i, d)};
}

}  // namespace

std::vector<WebAddressMatch> find_web_addresses(std::span<const char32_t> text) {
    std::vector<WebAddressMatch> matches;
    const ScanTables tables(text);
    std::size_t i = 0;
    while (i < text.size()) {
        if (i > 0 && is_alphanumeric(text[i - 1])) {
            ++i;
            continue;
        }
        auto match = web_address_at(text, i, tables);
        if (!match) match = email_address_at(text, i);
        if (match) {
            // The end always lies past i, so the scan moves forward on a match too.
            i = match->end;
            matches.push_back(std::move(*match));
        } else {
            ++i;
        }
    }
    return matches;
}

}  // namespace ts::annot

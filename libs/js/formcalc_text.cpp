/*
 * Turns numbers into fixed-point or English texts and rewrites strings for URLs and markup.
 * Spelling goes by groups: word_num checks the range and splits off the cents, words_of peels off
 * billions, millions and thousands, and words_below_thousand spells what remains. Both markup
 * directions are chains of replace_all passes whose order matters, while url_decode gathers raw
 * bytes first and interprets them as UTF-8 at the end. The functions share nothing but constant
 * tables.
 */
#include "js/formcalc_text.hpp"

#include <fmt/format.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ts::js {

namespace {

constexpr std::array<std::string_view, 20> kOnes = {
    "Zero",     "One",     "Two",     "Three",     "Four",     "Five",    "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Indexed by the tens digit; the first two entries stay empty because a rest below 20 is read from
// kOnes.
constexpr std::array<std::string_view, 10> kTens = {
    "", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

struct Group {
    std::uint64_t size;
    std::string_view word;
};
// Largest first: words_of reduces n by one group before trying the next, so with thousands in
// front 1,000,000 would come out as "One Thousand Thousand".
constexpr std::array<Group, 3> kGroups = {
    {{1'000'000'000, "Billion"}, {1'000'000, "Million"}, {1'000, "Thousand"}}};

// The words of n below 1,000 that is not 0.
std::string words_below_thousand(std::uint64_t n) {
    std::vector<std::string> parts;
    // 105 gives "One Hundred" here and "Five" below; 100 leaves a rest of 0 and adds nothing more.
    if (n >= 100) parts.push_back(fmt::format("{} Hundred", kOnes[n / 100]));
    const std::uint64_t rest = n % 100;
    if (rest >= 20) {
        parts.push_back(rest % 10 == 0 ? std::string(kTens[rest / 10])
                                       : fmt::format("{}-{}", kTens[rest / 10], kOnes[rest % 10]));
    } else if (rest > 0) {
        parts.emplace_back(kOnes[rest]);
    }
    return fmt::format("{}", fmt::join(parts, " "));
}

// The words of any n; a count of billions of 1,000 or more (a rounded amount
// of cents can reach 10^12 dollars) is itself written in groups.
std::string words_of(std::uint64_t n) {
    std::vector<std::string> pieces;
    for (const Group& g : kGroups) {
        if (n >= g.size) {
            const std::uint64_t count = n / g.size;
            // For n = 10^12 the count is 1000, outside the range of words_below_thousand, so the
            // recursive call spells it and the piece reads "One Thousand Billion".
            pieces.push_back(fmt::format(
                "{} {}", count < 1000 ? words_below_thousand(count) : words_of(count), g.word));
            n %= g.size;
        }
    }
    // "Zero" is used only when no group matched: 1,000,001,000 also ends with n at 0 but already
    // has two pieces.
    if (n != 0) {
        pieces.push_back(words_below_thousand(n));
    } else if (pieces.empty()) {
        pieces.emplace_back(kOnes[0]);
    }
    return fmt::format("{}", fmt::join(pieces, " "));
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte of the two characters after "%": two hex digits, or "+" and one.
int escaped_byte(char a, char b) {
    const int low = hex_digit(b);
    if (low < 0) return -1;
    if (a == '+') return low;
    const int high = hex_digit(a);
    return high < 0 ? -1 : high * 16 + low;
}

}  // namespace

std::string format_fixed(double x, int decimals) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(x * scale) / scale;
    // Scaling can overflow to infinity, as for 1e300 with 20 decimals. x then stays as it is,
    // since a double that large has no fraction to round.
    if (std::isfinite(rounded)) x = rounded;
    if (x == 0) x = 0;  // no "-0"
    return fmt::format("{:.{}f}", x, decimals);
}

std::string word_num(double x, bool currency) {
    // The range test must come before the casts below: converting a negative, huge or NaN double
    // to an unsigned integer is undefined.
    if (!std::isfinite(x) || x < 0 || x >= 1e12) return {};
    if (!currency) return words_of(static_cast<std::uint64_t>(x));
    // Rounding to whole cents before the split lets a carry reach the dollars: 1.999 becomes 200
    // cents, so 2 dollars and 00 cents. Without currency the fraction is simply dropped.
    const auto cents = static_cast<std::uint64_t>(std::round(100 * x));
    const std::uint64_t dollars = cents / 100;
    const std::uint64_t rest = cents % 100;
    return fmt::format("{} {} And {:02} {}", words_of(dollars), dollars == 1 ? "Dollar" : "Dollars",
                       rest, rest == 1 ? "Cent" : "Cents");
}

std::string url_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (kept) {
            out += c;
        } else {
            // char may be signed, so without the cast the byte C3 would be formatted as a negative
            // number.
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return out;
}

std::string url_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" with fewer than two characters after it, or with a pair escaped_byte rejects, is
        // copied as it stands and the scan goes on with the next character.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int byte = escaped_byte(text[i + 1], text[i + 2]);
            if (byte >= 0) {
                bytes += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    std::string out;
    // Conversion waits for the whole buffer because one character can span several escapes, as in
    // "%C3%A9".
    icu::UnicodeString::fromUTF8(bytes).toUTF8String(out);
    return out;
}

std::string replace_all(std::string_view text, std::string_view find, std::string_view with) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::string_view::npos;
         at = text.find(find, from)) {
        out.append(text.substr(from, at - from));
        out.append(with);
        // Continues behind the match in the source, so inserted text is not searched again. An
        // empty find would leave from in place and the loop would not end.
        from = at + find.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string markup_encode(std::string_view text) {
    // "&" goes first; later it would also hit the entities added here and turn "&lt;" into
    // "&amp;lt;".
    std::string out = replace_all(text, "&", "&amp;");
    out = replace_all(out, "<", "&lt;");
    out = replace_all(out, ">", "&gt;");
    return replace_all(out, "\"", "&quot;");
}

std::string markup_decode(std::string_view text) {
    // "&amp;" goes last, so "&amp;lt;" decodes one level to "&lt;" and not to "<".
    std::string out = replace_all(text, "&lt;", "<");
    out = replace_all(out, "&gt;", ">");
    out = replace_all(out, "&quot;", "\"");
    return replace_all(out, "&amp;", "&");
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The bytes of multi-byte UTF-8 characters lie outside a to z and pass through unchanged.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace ts::js

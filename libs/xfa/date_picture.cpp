/*
 * Turns a stored year-month-day value into text laid out by a picture such as dd.mm.yyyy, and
 * reads such text back into the stored form. Both directions split the picture with the same
 * tokenizer, so they agree on what is a date part and what is literal text. They differ on
 * failure: formatting hands back the value unchanged, parsing returns nothing.
 */
#include "xfa/date_picture.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::xfa {

namespace {

struct StoredDate {
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
};

// An optional "+" and at least one digit, nothing else, no overflow.
std::optional<std::uint32_t> read_date_part(std::string_view part) {
    // from_chars accepts no plus sign, so one is removed here; a second one still fails.
    if (part.starts_with('+')) part.remove_prefix(1);
    if (part.empty()) return std::nullopt;
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    // The error covers a missing digit and overflow; the end check refuses leftovers, as in "12x".
    if (error != std::errc{} || end != part.data() + part.size()) return std::nullopt;
    return number;
}

std::optional<StoredDate> read_stored_date(std::string_view value) {
    value = base::trim_white_space(value);
    const std::size_t first = value.find('-');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = value.find('-', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto year = read_date_part(value.substr(0, first));
    const auto month = read_date_part(value.substr(first + 1, second - first - 1));
    // Everything after the second dash counts as the day, so "2024-03-05T10" is refused.
    const auto day = read_date_part(value.substr(second + 1));
    if (!year || !month || !day) return std::nullopt;
    return StoredDate{*year, *month, *day};
}

bool is_date_letter(char32_t c) {
    return c == 'd' || c == 'D' || c == 'm' || c == 'M' || c == 'y' || c == 'Y';
}

char32_t lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// "DD.mm.yyyy" gives "dd", ".", "mm", ".", "yyyy". A run of one date letter is a single lower-case
// token, whatever its case; any other character is a token of its own.
std::vector<std::string> tokenize_date_picture(std::string_view picture) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < picture.size()) {
        const std::size_t from = at;
        // Moves `at` past the whole character, so a literal of several bytes stays in one token.
        const char32_t c = base::next_code_point(picture, at);
        if (!is_date_letter(c)) {
            tokens.emplace_back(picture.substr(from, at - from));
            continue;
        }
        std::string token(1, static_cast<char>(lower(c)));
        // The cast keeps a byte above 127 from turning negative and being widened to a huge code
        // point.
        while (at < picture.size() && lower(static_cast<unsigned char>(picture[at])) == lower(c)) {
            token += static_cast<char>(lower(c));
            ++at;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// With "d/m/yy", the value "2024-03-05" becomes "5/3/24".
std::string format_date_by_picture(std::string_view value, std::string_view picture) {
    const std::optional<StoredDate> date = read_stored_date(value);
    if (!date) return std::string(value);
    std::string out;
    for (const std::string& token : tokenize_date_picture(picture)) {
        if (token == "d") {
            out += fmt::format("{}", date->day);
        } else if (token == "dd") {
            out += fmt::format("{:02}", date->day);
        } else if (token == "m") {
            out += fmt::format("{}", date->month);
        } else if (token == "mm") {
            out += fmt::format("{:02}", date->month);
        } else if (token == "yy") {
            out += fmt::format("{:02}", date->year % 100);
        } else if (token == "yyyy") {
            out += fmt::format("{:04}", date->year);
        } else {
            // Literals, and also letter runs of other lengths: "mmm" is printed as it stands.
            out += token;
        }
    }
    return out;
}

std::optional<std::string> parse_date_by_picture(std::string_view text, std::string_view picture) {
    text = base::trim_white_space(text);
    const std::vector<std::string> tokens = tokenize_date_picture(picture);
    if (tokens.empty()) return std::nullopt;
    std::optional<std::uint32_t> day, month, year;
    // Grows only by what was matched, so it never passes the end of `text` and the substr calls
    // cannot throw.
    std::size_t at = 0;
    for (const std::string& token : tokens) {
        std::string_view digits;
        if (token == "d" || token == "m") {
            // Takes a second digit whenever there is one: with "dm", the text "12" is all day, and
            // the month then fails for lack of digits.
            std::size_t end = at;
            while (end < text.size() && end - at < 2 && is_ascii_digit(text[end])) ++end;
            digits = text.substr(at, end - at);
        } else if (token == "dd" || token == "mm" || token == "yy" || token == "yyyy") {
            digits = text.substr(at, token.size());
            if (!std::ranges::all_of(digits, is_ascii_digit)) return std::nullopt;
        } else {
            if (!text.substr(at).starts_with(token)) return std::nullopt;
            at += token.size();
            continue;
        }
        if (digits.empty()) return std::nullopt;
        at += digits.size();
        std::uint32_t number = 0;
        // At most four digits, all checked, so this cannot overflow or fail.
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (token[0] == 'd') {
            day = number;
        } else if (token[0] == 'm') {
            month = number;
        } else if (token == "yyyy") {
            year = number;
        } else {
            // Two-digit years pivot at 50: 49 gives 2049, 50 gives 1950.
            year = number <= 49 ? 2000 + number : 1900 + number;
        }
    }
    // No text may be left over, and the picture must have supplied all three parts, so "mm.yyyy"
    // never yields a date.
    if (at != text.size() || !day || !month || !year) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    return fmt::format("{:04}-{:02}-{:02}", *year, *month, *day);
}

}  // namespace ts::xfa

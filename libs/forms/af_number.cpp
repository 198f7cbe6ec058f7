/*
 * Turns typed text into numbers, numbers into display or storage text, and typed characters into a
 * fixed mask. Reading first drops currency signs and spacing, then settles which of comma and
 * point is the decimal mark, and only then hands plain text to parse_decimal. Display formatting
 * rounds first and groups the resulting digits afterwards. The mask code walks mask and text with
 * separate positions, using the letter and digit tests at the top. All functions depend on their
 * arguments alone.
 */
#include "forms/af_number.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "forms/js_literal.hpp"

namespace ts::forms {

namespace {

// The apostrophe is dropped as a grouping mark, so "1'234" reads as 1234. Comma and point must
// survive this step because parse_af_number still has to weigh them against each other.
bool is_dropped(char32_t c) {
    return base::is_white_space(c) || c == U'$' || c == U'%' || c == U'\'' || c == U'\u00A3' ||
           c == U'\u00A5' || c == U'\u20AC';
}

bool is_mask_letter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
    return c >= 0x80 && u_isUAlphabetic(static_cast<UChar32>(c));
}

// Beyond ASCII this accepts digits of other scripts and number signs too. A caller that needs 0 to
// 9 has to check for that itself, as apply_format_mask does for a 9.
bool is_mask_digit(char32_t c) {
    if (c >= U'0' && c <= U'9') return true;
    if (c < 0x80) return false;
    const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_letter_or_digit(char32_t c) { return is_mask_letter(c) || is_mask_digit(c); }

// An empty `to` deletes the character. The result is built apart because a replacement may differ
// in length from the one character it replaces.
void replace_chars(std::string& text, char from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == from)
            out += to;
        else
            out.push_back(c);
    }
    text = std::move(out);
}

}  // namespace

std::optional<double> parse_af_number(std::string_view text) {
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty()) return std::nullopt;
    std::string kept;
    kept.reserve(trimmed.size());
    std::size_t pos = 0;
    while (pos < trimmed.size()) {
        const std::size_t start = pos;
        const char32_t c = base::next_code_point(trimmed, pos);
        if (!is_dropped(c)) kept.append(trimmed.substr(start, pos - start));
    }
    if (kept.empty()) return std::nullopt;
    // The sign must be read before the brackets are stripped, and needs both ends: "((5" stays 5.
    // A minus inside is negated again, so "(-5)" gives 5.
    const bool negate = kept.front() == '(' && kept.back() == ')';
    const std::size_t first = kept.find_first_not_of('(');
    if (first == std::string::npos) return std::nullopt;
    kept.erase(0, first);
    // When only closing brackets are left, the search returns npos, and npos + 1 wraps to 0, so
    // the whole string is erased.
    kept.erase(kept.find_last_not_of(')') + 1);

    const std::size_t comma = kept.rfind(',');
    const std::size_t point = kept.rfind('.');
    if (comma != std::string::npos && point != std::string::npos && point < comma) {
        // The comma stands last, so it is the decimal mark: "1.234,5" becomes "1234,5" and then
        // "1234.5". Points must go first, or the new decimal point would be deleted with them.
        replace_chars(kept, '.', "");
        replace_chars(kept, ',', ".");
    } else if (comma != std::string::npos && point == std::string::npos) {
        // With commas alone, three characters after the last one mean grouping. "1,234" has 5 - 1
        // - 1 = 3 and reads as 1234, while "1,5" has 1 and reads as 1.5.
        replace_chars(kept, ',', kept.size() - comma - 1 == 3 ? "" : ".");
    } else {
        replace_chars(kept, ',', "");
    }
    const std::optional<double> value = parse_decimal(kept);
    // Text such as "1e999" leaves the range of a double, so the result is checked for being finite
    // as well as for being present.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return negate ? -*value : *value;
}

std::string format_af_number(double value, std::uint8_t decimals, std::uint8_t separator_style) {
    double magnitude = std::fabs(value);
    const double scale = std::pow(10.0, decimals);
    // Past about 10^53 the scaled value overflows; such a value has no
    // fraction left to round.
    if (const double scaled = magnitude * scale; std::isfinite(scaled)) {
        // std::round takes halves away from zero: 0.125 with 2 decimals scales to 12.5, rounds to
        // 13 and gives 0.13.
        magnitude = std::round(scaled) / scale;
    }
    const std::string fixed = fmt::format("{:.{}f}", magnitude, static_cast<int>(decimals));
    const std::size_t point = fixed.find('.');
    // With 0 decimals there is no point, and substr with npos takes the whole text as the integer
    // part.
    const std::string_view integer = std::string_view(fixed).substr(0, point);
    const std::string_view fraction =
        point == std::string::npos ? std::string_view() : std::string_view(fixed).substr(point + 1);

    std::string_view thousands = ",";
    std::string_view decimal = ".";
    switch (separator_style) {
        case 1:
            thousands = "";
            break;
        case 2:
            thousands = ".";
            decimal = ",";
            break;
        case 3:
            thousands = "";
            decimal = ",";
            break;
        case 4:
            thousands = "'";
            break;
        default:
            break;
    }
    std::string out;
    out.reserve(fixed.size() + fixed.size() / 3 + 1);
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // A separator goes before a digit when the digits left form whole groups. In "1234" that
        // is at i = 1 with 3 left; the test for i > 0 keeps "123" from starting with one.
        if (i > 0 && (integer.size() - i) % 3 == 0) out += thousands;
        out.push_back(integer[i]);
    }
    if (!fraction.empty()) {
        out += decimal;
        out += fraction;
    }
    return out;
}

std::string canonical_number_text(double value) {
    // The bound is tested before the cast, since converting a double outside the range of int64_t
    // is undefined. The cast also turns -0.0 into plain "0".
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15) {
        return fmt::format("{}", static_cast<std::int64_t>(value));
    }
    return shortest_decimal(value);
}

std::optional<std::string> apply_format_mask(std::string_view mask, std::string_view text) {
    std::string out;
    std::size_t cursor = 0;
    std::size_t at = 0;
    while (at < mask.size()) {
        const std::size_t start = at;
        const char32_t m = base::next_code_point(mask, at);
        // A literal is copied without using up any text. Punctuation the user typed as well is
        // skipped later, when the next placeholder looks for a letter or digit.
        if (m != U'9' && m != U'A' && m != U'O' && m != U'X') {
            out.append(mask.substr(start, at - start));
            continue;
        }
        char32_t taken = 0;
        std::size_t taken_start = 0;
        while (cursor < text.size()) {
            taken_start = cursor;
            taken = base::next_code_point(text, cursor);
            if (is_letter_or_digit(taken)) break;
            // Clearing the skipped character lets 0 mean that nothing was found once the text runs
            // out. Without it, "!" would satisfy the mask "X".
            taken = 0;
        }
        if (taken == 0) return std::nullopt;
        // O and X have no check of their own, because the search loop stopped only at a letter or
        // digit.
        if (m == U'9' && !(taken >= U'0' && taken <= U'9')) return std::nullopt;
        if (m == U'A' && !is_mask_letter(taken)) return std::nullopt;
        out.append(text.substr(taken_start, cursor - taken_start));
    }
    // Trailing punctuation is tolerated, but a leftover letter or digit means the text was too
    // long: "12345 -" fits "99999" and "123456" does not.
    while (cursor < text.size()) {
        if (is_letter_or_digit(base::next_code_point(text, cursor))) return std::nullopt;
    }
    return out;
}

}  // namespace ts::forms

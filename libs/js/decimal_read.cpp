#include "js/decimal_read.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "js/text_cut.hpp"

namespace ts::js {

namespace {

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// Digits with an optional point and an optional exponent, nothing else.
bool is_plain_decimal(std::string_view t) {
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < t.size() && is_decimal_digit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && is_decimal_digit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < t.size() && is_decimal_digit(t[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    return i == t.size();
}

// For a plain decimal out of the float range: an overflow (true) or an
// underflow.
bool overflows(std::string_view t) {
    long long exponent = 0;
    const std::size_t e = t.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view digits = t.substr(e + 1);
        const bool negative = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
        for (char c : digits)
            exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
        if (negative) exponent = -exponent;
        t = t.substr(0, e);
    }
    // The position of the first significant digit relative to the point.
    const std::size_t point = t.find('.');
    const std::size_t whole = point == std::string_view::npos ? t.size() : point;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '.' || t[i] == '0') continue;
        const long long position =
            i < whole ? static_cast<long long>(whole - i) : -static_cast<long long>(i - whole - 1);
        return position + exponent > 0;
    }
    return false;
}

}  // namespace

std::optional<double> read_decimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!is_plain_decimal(text)) return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        value = overflows(text) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool reads_as_number(std::string_view text) {
    const auto value = read_decimal(trim_unicode(text));
    return value && std::isfinite(*value);
}

}  // namespace ts::js

/*
 * Converts whole texts to numbers, or returns a message saying why not; leftover characters are
 * refused rather than ignored, and one leading "+" is accepted.
 */
#include "ui/settings/number_text.hpp"

#include <charconv>
#include <cmath>

namespace ts::ui {

std::expected<std::uint64_t, std::string> parse_unsigned(std::string_view text,
                                                         std::uint64_t max) {
    if (text.empty()) return std::unexpected("cannot parse integer from empty string");
    if (text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::unexpected("invalid digit found in string");
    std::uint64_t value = 0;
    // Digits are checked in a pass of their own, so a long text with a letter in it is reported as
    // an invalid digit and not as too large.
    for (const char c : text) {
        if (c < '0' || c > '9') return std::unexpected("invalid digit found in string");
    }
    for (const char c : text) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying. With max 255, "256" is refused at its last digit since 25 >
        // (255 - 6) / 10 = 24, while "255" passes since 25 is not above 25.
        if (value > (max - digit) / 10) return std::unexpected("number too large to fit in target type");
        value = value * 10 + digit;
    }
    return value;
}

std::expected<double, std::string> parse_finite(std::string_view text) {
    if (text.empty()) return std::unexpected("cannot parse float from empty string");
    // from_chars takes no "+", a decimal number may have one.
    if (text.front() == '+') {
        text.remove_prefix(1);
        // Without this, "+-5" would be read as -5.
        if (text.starts_with('-')) return std::unexpected("invalid float literal");
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", which isfinite refuses; stop != end refuses "1.5x".
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value)) {
        return std::unexpected("invalid float literal");
    }
    return value;
}

// The number is not divided by 100: "50%" gives 50, and so does "50%%".
std::expected<double, std::string> parse_percent_number(std::string_view text) {
    while (text.ends_with('%')) text.remove_suffix(1);
    return parse_finite(text);
}

}  // namespace ts::ui

/*
 * Reads the interface scale from text. The trimmed text is first compared with "auto"; anything
 * else loses its trailing "%" signs, is read as a decimal number and divided by 100. A text that
 * is no number and a number out of range are refused with different messages.
 */
#include "ui/settings/ui_scale.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "ui/settings/text_trim.hpp"

namespace ts::ui {

namespace {

bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[at])
            return false;
    }
    return true;
}

// A decimal number as the settings write it: an optional "+", digits, a
// fraction and an exponent; "inf" and "nan" read too and are refused later.
std::optional<double> read_decimal(std::string_view text) {
    // std::from_chars takes a minus sign but no plus sign, so "+50" would not read without this.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached as well: for "1 50" the conversion succeeds with 1 and stops at the
    // blank.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

std::expected<UiScale, std::string> parse_ui_scale(std::string_view text) {
    const std::string_view trimmed = trim_space(text);
    if (equals_ignoring_ascii_case(trimmed, "auto")) return UiScale{};
    std::string_view number = trimmed;
    while (!number.empty() && number.back() == '%') number.remove_suffix(1);
    const std::optional<double> percent = read_decimal(trim_space(number));
    if (!percent)
        return std::unexpected(
            fmt::format("ui-scale must be auto or a percentage, not {}", trimmed));
    const auto factor = static_cast<float>(*percent / 100.0);
    // NaN is false in both comparisons, so only the finite test refuses it.
    if (!std::isfinite(factor) || factor < 0.5F || factor > 3.0F) {
        return std::unexpected(fmt::format("ui-scale must be between {}% and {}%", 50, 300));
    }
    return UiScale{factor};
}

}  // namespace ts::ui

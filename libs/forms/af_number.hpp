#pragma once
// Numbers and masks of AF number, percent and special formats: reading what
// a user typed, writing a number for display, fitting text into a mask.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ts::forms {

// The typed number, tolerating currency signs, grouping and parentheses for
// negatives; nothing when it does not read or is not finite.
std::optional<double> parse_af_number(std::string_view text);

// |value| with exactly `decimals` decimals in a separator style (0..4, others
// as 0). The sign is the caller's to write.
std::string format_af_number(double value, std::uint8_t decimals, std::uint8_t separator_style);

// The form in which numbers are stored and bounds are shown: integral values
// below 10^15 as integers, others as the shortest decimal without exponent.
std::string canonical_number_text(double value);

// `text` fitted into `mask` (9 digit, A letter, O and X letter or digit,
// anything else literal); nothing when it does not fit.
std::optional<std::string> apply_format_mask(std::string_view mask, std::string_view text);

}  // namespace ts::forms

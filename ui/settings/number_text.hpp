#pragma once
// Number readers for option values, with the error texts users see in the
// start-up log and automation replies.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace ts::ui {

// An unsigned decimal integer, a leading "+" allowed, nothing else:
// "cannot parse integer from empty string", "invalid digit found in string"
// or "number too large to fit in target type".
std::expected<std::uint64_t, std::string> parse_unsigned(std::string_view text,
                                                         std::uint64_t max = UINT64_MAX);

// A finite decimal number, no blanks: "cannot parse float from empty
// string" or "invalid float literal" (also for NaN and infinities).
std::expected<double, std::string> parse_finite(std::string_view text);

// A number with any trailing "%" signs removed.
std::expected<double, std::string> parse_percent_number(std::string_view text);

}  // namespace ts::ui

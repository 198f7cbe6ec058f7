#pragma once
// Reading decimal numbers the way FormCalc does, independent of the C locale.
#include <optional>
#include <string_view>

namespace ts::js {

// The whole text as a 64-bit float: an optional sign, digits with an optional
// point (5. and .5 allowed), an optional exponent. A value beyond the float
// range becomes an infinity (or 0 below it). None when the text is anything
// else, "inf" and "nan" included.
std::optional<double> read_decimal(std::string_view text);

// The text with Unicode white space removed at both ends reads in full as a
// finite number.
bool reads_as_number(std::string_view text);

}  // namespace ts::js

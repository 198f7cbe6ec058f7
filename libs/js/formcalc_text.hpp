#pragma once
// The text conversions behind FormCalc's text built-ins: fixed-point number
// texts, numbers in English words, and the URL and markup encodings.
#include <string>
#include <string_view>

namespace ts::js {

// x rounded to `decimals` (0 to 20) places, halves away from zero, in plain
// decimal notation with exactly that many digits after the point; "NaN",
// "inf" and "-inf" for the values that have no digits.
std::string format_fixed(double x, int decimals);

// The English words of x ("One Hundred Five"); with currency, dollars and
// the cents in digits ("One Dollar And 05 Cents"). Empty for a number that is
// not finite, negative, or 10^12 or more.
std::string word_num(double x, bool currency);

// Every byte but ASCII letters, digits and "-._~" as %XX.
std::string url_encode(std::string_view text);
// %XX (and %+X) sequences as bytes, then read as UTF-8 with U+FFFD for every
// invalid sequence.
std::string url_decode(std::string_view text);
// &, <, > and the double quote as entities; and back.
std::string markup_encode(std::string_view text);
std::string markup_decode(std::string_view text);

// Every non-overlapping occurrence of find (not empty), left to right.
std::string replace_all(std::string_view text, std::string_view find, std::string_view with);
std::string ascii_upper(std::string_view text);

}  // namespace ts::js

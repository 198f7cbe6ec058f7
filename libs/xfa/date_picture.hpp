#pragma once
// Dates as XFA data holds them (year-month-day) and as a date field shows
// them through a picture such as mm/dd/yyyy.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::xfa {

// A run of D, M or Y in either case is one token in lower case; every
// other character is a token of its own.
std::vector<std::string> tokenize_date_picture(std::string_view picture);

// A value that is no date comes back unchanged.
std::string format_date_by_picture(std::string_view value, std::string_view picture);

// A shown date read back into year-month-day, or nothing.
std::optional<std::string> parse_date_by_picture(std::string_view text, std::string_view picture);

}  // namespace ts::xfa

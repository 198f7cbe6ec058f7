#pragma once
// Small ASCII text helpers of the shell.
#include <string>
#include <string_view>
#include <vector>

namespace ts::ui {

// Trims ASCII white space at both ends.
std::string_view trim(std::string_view text);
bool ascii_iequals(std::string_view a, std::string_view b);
std::string ascii_lower(std::string_view text);
// Splits at every separator; empty pieces are kept.
std::vector<std::string_view> split(std::string_view text, char separator);

}  // namespace ts::ui

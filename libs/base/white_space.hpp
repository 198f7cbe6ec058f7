#pragma once
// The Unicode White_Space property, for trimming what users type and what
// documents store.
#include <string>
#include <string_view>
#include <vector>

namespace ts::base {

bool is_white_space(char32_t c);

// UTF-8 text without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

// UTF-8 text without White_Space characters at its end.
std::string_view trim_white_space_end(std::string_view text);

// The pieces of UTF-8 text between runs of White_Space characters, as the
// operands of a default-appearance string are read.
std::vector<std::string_view> split_white_space(std::string_view text);

// Those pieces joined by single spaces: text shown on one line.
std::string normalize_whitespace(std::string_view text);

}  // namespace ts::base

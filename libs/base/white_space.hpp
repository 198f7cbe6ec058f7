#pragma once
// The Unicode White_Space property, for trimming what users type and what
// documents store.
#include <string_view>

namespace ts::base {

bool is_white_space(char32_t c);

// UTF-8 text without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace ts::base

#pragma once
// Trimming user-typed text the way the engine's checks see it.
#include <string_view>

namespace ts::engine {

// The text without Unicode White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace ts::engine

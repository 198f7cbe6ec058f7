#pragma once
// Character classes shared by the checks of link addresses and file
// specifications.
#include "base/white_space.hpp"

namespace ts::engine {

using base::is_white_space;

// U+0000-U+001F, U+007F-U+009F, white space other than U+0020, the
// zero-width and direction marks, and U+FEFF.
bool is_hidden_character(char32_t c);

}  // namespace ts::engine

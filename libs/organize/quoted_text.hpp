#pragma once
// Text shown inside messages with its quotes, backslashes and control
// characters escaped, so that what the user typed is shown unambiguously.
#include <string>
#include <string_view>

namespace ts::organize {

// "text" in double quotes.
std::string quoted_text(std::string_view text);
// One character in single quotes ('\t', '/').
std::string quoted_character(char32_t c);

}  // namespace ts::organize

/*
 * Tests one code point against fixed ranges and the shared white-space class, letting the ordinary
 * space U+0020 through.
 */
#include "engine/text_checks.hpp"

namespace ts::engine {

bool is_hidden_character(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || (is_white_space(c) && c != 0x20) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace ts::engine

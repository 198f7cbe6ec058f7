/*
 * Answers the character questions that need ICU's property tables, and walks UTF-8 text one code
 * point at a time.
 */
#include "text/text_chars.hpp"

#include <unicode/uchar.h>

namespace ts::text {

bool is_numeric_char(char32_t c) {
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool is_alphabetic_char(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_word_char(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Superscript two, U+00B2, is the first character beyond ASCII that the numeric test can let
    // in.
    return (c > 0xA9 && is_alphabetic_char(c)) || (c > 0xB1 && is_numeric_char(c));
}

bool has_non_control_char(std::string_view text) {
    return any_char(text, [](char32_t c) { return !is_control_char(c); });
}

std::u32string to_code_points(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) out.push_back(base::next_code_point(utf8, pos));
    return out;
}

}  // namespace ts::text

#include "base/white_space.hpp"

#include "base/utf8.hpp"

namespace ts::base {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space_end(std::string_view text) {
    // From the end backwards, so that a long text costs only its trailing
    // white space. White space is always a whole, valid sequence, and an
    // invalid one never runs over a byte that is not a continuation byte, so
    // the last code point starts at the last such byte.
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && end - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        std::size_t next = start;
        const char32_t c = next_code_point(text, next);
        if (next != end || !is_white_space(c)) break;
        end = start;
    }
    return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!is_white_space(next_code_point(text, next))) break;
        begin = next;
    }
    return trim_white_space_end(text.substr(begin));
}

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    std::size_t start = std::string_view::npos;
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t c = next_code_point(text, pos);
        if (is_white_space(c)) {
            if (start != std::string_view::npos) tokens.push_back(text.substr(start, at - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = at;
        }
    }
    if (start != std::string_view::npos) tokens.push_back(text.substr(start));
    return tokens;
}

std::string normalize_whitespace(std::string_view text) {
    std::string out;
    for (const std::string_view piece : split_white_space(text)) {
        if (!out.empty()) out += ' ';
        out += piece;
    }
    return out;
}

}  // namespace ts::base

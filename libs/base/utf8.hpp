#pragma once
// UTF-8 helpers shared by every library: text is UTF-8 in std::string, bytes
// that may be anything are std::string too (see cos/object.hpp).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ts::base {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

// Writes the UTF-8 form of one code point into `out` and gives its length
// (1 to 4); surrogates and values past U+10FFFF are written as U+FFFD.
// Inline, for callers that encode a character per glyph.
inline std::size_t encode_utf8(char32_t cp, char (&out)[4]) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementChar;
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

// Appends the UTF-8 form of one code point, as encode_utf8 writes it.
void append_utf8(std::string& out, char32_t cp);

// True when the bytes are well-formed UTF-8 (no surrogates, no overlongs).
bool is_valid_utf8(std::string_view bytes);

// Reads bytes as UTF-8, each maximal invalid subsequence becoming U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Every code point of UTF-8 text, invalid sequences as U+FFFD.
std::vector<char32_t> code_points(std::string_view text);

// Decodes one code point at `pos` and advances it; an invalid sequence gives
// U+FFFD and advances past the maximal invalid subpart.
char32_t next_code_point(std::string_view bytes, std::size_t& pos);

}  // namespace ts::base

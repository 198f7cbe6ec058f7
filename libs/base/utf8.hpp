#pragma once
// UTF-8 helpers shared by every library: text is UTF-8 in std::string, bytes
// that may be anything are std::string too (see cos/object.hpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ts::base {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

// Appends the UTF-8 form of one code point; surrogates and values past
// U+10FFFF are written as U+FFFD.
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

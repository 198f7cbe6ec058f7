#pragma once
// Paragraphs of a text as the bidirectional algorithm divides it, and the
// base direction each one takes from its first strong character.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace ts::ui {

// U+000A, U+000D, U+001C to U+001E, U+0085 and U+2029.
bool is_paragraph_separator(char32_t c);

// Byte ranges of the paragraphs, each ending after one separator (so a
// carriage return and line feed give two); one empty range for "".
std::vector<std::pair<std::size_t, std::size_t>> bidi_paragraphs(std::string_view text);

// The paragraph's length without its trailing separators.
std::size_t paragraph_content_end(std::string_view paragraph);

// 1 when the first strong character outside isolates is right to left,
// else 0.
std::uint8_t first_strong_level(std::string_view text);

}  // namespace ts::ui

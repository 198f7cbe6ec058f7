#pragma once
// The questions text tools ask of a loaded font: how string bytes split into
// character codes, how wide a code is, whether a code stands for a character,
// and which bytes write a text. All of them only read the font.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/pdf_font.hpp"

namespace ts::fonts {

struct CharCode {
    std::uint32_t code = 0;
    std::uint64_t length = 0;  // bytes taken from the string

    friend bool operator==(const CharCode&, const CharCode&) = default;
};

// The codes of a string operand in order; their lengths add up to its size.
std::vector<CharCode> split_codes(const PdfFont& font, std::string_view bytes);

// The CID of a composite font's code; nothing when the font has CID ranges
// and none holds the code.
std::optional<std::uint32_t> code_cid(const PdfFont& font, std::uint32_t code);

// The advance of a code for font size 1 in text space, before character and
// word spacing, horizontal scaling and the font size.
double char_width(const PdfFont& font, std::uint32_t code);

// True when the code shows exactly this character and has a glyph to show.
bool code_encodes_char(const PdfFont& font, std::uint32_t code, char32_t c);

// The character of a text made of exactly one character.
std::optional<char32_t> single_char(std::string_view text);

// The string operand bytes that show the UTF-8 text in this font; nothing
// when some character has no code.
std::optional<std::string> encode_with_font(const PdfFont& font, std::string_view text);

}  // namespace ts::fonts

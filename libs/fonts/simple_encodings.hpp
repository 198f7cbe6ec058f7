#pragma once
// The base encodings of simple fonts as tables from byte code to character
// (0: no character). Codes 0 to 31 and 127 have none in every table.
#include <array>

namespace ts::fonts {

enum class BaseEncoding { Standard, WinAnsi, MacRoman };

using EncodingTable = std::array<char32_t, 256>;

// StandardEncoding with each glyph name read as its character; WinAnsi as
// code page 1252 with 0xA0 a space and 0xAD a hyphen-minus; MacRoman with the
// euro sign at 0xDB, U+F8FF at 0xF0 and 0xCA a space.
const EncodingTable& base_encoding_table(BaseEncoding encoding);

}  // namespace ts::fonts

#pragma once
// PDFDocEncoding, the one-byte encoding of PDF text strings and of passwords
// of the older security handlers. It differs from Latin-1 only in
// 0x18-0x1F and 0x80-0xA0; 0x9F has no character.
#include <cstdint>
#include <optional>

namespace ts::base {

// The character of a code; none for 0x9F.
std::optional<char32_t> pdfdoc_char(std::uint8_t code);
// The code of a character; none when the encoding has no code for it.
std::optional<std::uint8_t> pdfdoc_code(char32_t c);

}  // namespace ts::base

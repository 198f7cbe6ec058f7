#pragma once
// The bytes of a file taken as text, decoded into UTF-8 text.
#include <cstdint>
#include <span>
#include <string>

namespace ts::create {

// A UTF-8 or UTF-16 byte-order mark decides (and is removed), else valid
// UTF-8 is kept as it is, else windows-1254 when the bytes hold one of its
// Turkish letters and none of the acute vowels both code pages share, and
// windows-1252 otherwise. Malformed input is repaired with U+FFFD, never
// refused.
std::string decode_text_file(std::span<const std::uint8_t> data);

}  // namespace ts::create

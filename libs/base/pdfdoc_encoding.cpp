/*
 * Maps codes to characters and back through two small tables for the special ranges; outside them
 * a code is its character's own number. The reverse direction searches the same tables, so an
 * entry serves both ways.
 */
#include "base/pdfdoc_encoding.hpp"

#include <array>

namespace ts::base {

namespace {

constexpr std::array<char32_t, 8> kLowSpecials = {0x02D8, 0x02C7, 0x02C6, 0x02D9,
                                                  0x02DD, 0x02DB, 0x02DA, 0x02DC};
// 0 marks 0x9F, which has no character.
constexpr std::array<char32_t, 33> kHighSpecials = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0,      0x20AC};

}  // namespace

std::optional<char32_t> pdfdoc_char(std::uint8_t code) {
    if (code >= 0x18 && code <= 0x1F) return kLowSpecials[code - 0x18];
    // Both ends are included: 0xA0 gives index 32, the last of the 33 entries, U+20AC.
    if (code >= 0x80 && code <= 0xA0) {
        const char32_t c = kHighSpecials[code - 0x80];
        return c != 0 ? std::optional<char32_t>(c) : std::nullopt;
    }
    return code;
}

std::optional<std::uint8_t> pdfdoc_code(char32_t c) {
    // Characters numbered like special codes are kept from the shortcut. U+0080 goes on to the
    // tables and matches nothing, while U+2022 is found at index 0 and gives 0x80.
    const bool special_code = (c >= 0x18 && c <= 0x1F) || (c >= 0x80 && c <= 0xA0);
    if (c < 0x100 && !special_code) return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < kLowSpecials.size(); ++i) {
        if (kLowSpecials[i] == c) return static_cast<std::uint8_t>(0x18 + i);
    }
    for (std::size_t i = 0; i < kHighSpecials.size(); ++i) {
        if (c != 0 && kHighSpecials[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

}  // namespace ts::base

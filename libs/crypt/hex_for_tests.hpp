/*
 * Converts between raw bytes and hexadecimal text, so that tests can write binary values as
 * readable literals.
 */
#pragma once
// Hexadecimal helpers for this library's tests.
#include <string>
#include <string_view>

namespace ts::crypt::testing {

inline std::string to_hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and index outside kDigits.
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// Reads pairs of hexadecimal digits; anything else is skipped.
inline std::string from_hex(std::string_view hex) {
    std::string out;
    // The first digit of a pair waits here, -1 meaning none: "4a" gives 4 * 16 + 10 = 74. An
    // unpaired last digit is dropped.
    int high = -1;
    for (char c : hex) {
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return out;
}

}  // namespace ts::crypt::testing

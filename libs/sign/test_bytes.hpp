#pragma once
// Test helpers: bytes from hexadecimal text ("30 03 02 01 05") and back, and
// bytes that repeat nowhere.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "base/hex.hpp"
#include "sign/der.hpp"

namespace ts::sign::testing {

inline ByteBuffer hex(std::string_view text) {
    ByteBuffer out;
    int high = -1;
    for (char c : text) {
        const int v = base::hex_value(static_cast<unsigned char>(c));
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline std::string hex_of(ByteView bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        if (!out.empty()) out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

inline ByteBuffer bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Bytes that repeat nowhere (an xorshift sequence), so that any change shows
// in a digest and nothing compresses.
inline std::string noise(std::size_t size) {
    std::string out(size, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (char& c : out) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = static_cast<char>(state);
    }
    return out;
}

}  // namespace ts::sign::testing

namespace ts::sign {
// Failed expectations show the error's text.
inline void PrintTo(const SignError& error, std::ostream* out) { *out << error.message(); }
}  // namespace ts::sign

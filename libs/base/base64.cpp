/*
 * Converts between bytes and Base64 text, three bytes to four symbols. Both directions collect
 * bits in a 32-bit integer, highest first, and treat the incomplete last group separately.
 * Decoding yields either the full result or none.
 */
#include "base/base64.hpp"

#include <array>

namespace ts::base {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time as the reverse of kAlphabet. Characters outside the alphabet, "=" among
// them, hold -1.
constexpr std::array<int, 256> kValues = [] {
    std::array<int, 256> table{};
    table.fill(-1);
    // The cast to unsigned char keeps the index from being negative where char is signed; the
    // look-up in base64_decode does the same.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}();

bool ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v =
            std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        for (const int shift : {18, 12, 6, 0}) out += kAlphabet[v >> shift & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        // Missing bytes count as zero bits: "f" (0x66) splits into 25 and 32, giving "Zg" and two
        // "=".
        const std::uint32_t v =
            std::uint32_t{bytes[i]} << 16 | (left == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += left == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    std::size_t symbols = 0;
    std::size_t padding = 0;
    for (const char c : text) {
        if (ascii_space(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = kValues[static_cast<unsigned char>(c)];
        // Any symbol after a "=" is refused here, which confines padding to the end.
        if (value < 0 || padding > 0) return std::nullopt;
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++symbols % 4 == 0) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    const std::size_t tail = symbols % 4;
    // One symbol left over carries six bits, too few for a byte. Two need exactly two "=", three
    // need one, and whole groups none.
    if (tail == 1 || (tail == 0 && padding != 0) || (tail != 0 && padding != 4 - tail))
        return std::nullopt;
    if (tail == 2) {
        // Two symbols hold 12 bits, of which 8 make the byte; the low four must be zero. "Zh=="
        // leaves a 1 there and is refused.
        if ((group & 0xF) != 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (tail == 3) {
        if ((group & 0x3) != 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return out;
}

}  // namespace ts::base

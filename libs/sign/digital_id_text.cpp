// The text forms of a digital-ID file: Base64, bare or between marker lines.
#include <fmt/format.h>

#include "sign/digital_id_file.hpp"

namespace ts::sign {

namespace {

// A vertical tab is not in the list, so it is reported as an invalid symbol.
bool is_ascii_space(std::uint8_t c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// Gives -1 for '=' too, so padding inside the data is an invalid symbol: TW=E fails with symbol 61
// at offset 2.
int base64_value(std::uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

SignError base64_error(std::string_view fault) {
    return pkcs12_error(fmt::format("base64: {}", fault));
}

}  // namespace

// Symbols, length and padding are checked before decoding, so base64_value cannot return -1 in the
// decoding loop. Offsets in errors count symbols after white space is removed. Empty input gives
// an empty buffer, not an error.
SignResult<ByteBuffer> decode_digital_id_text(ByteView text) {
    ByteBuffer symbols;
    symbols.reserve(text.size());
    for (std::uint8_t c : text) {
        if (!is_ascii_space(c)) symbols.push_back(c);
    }
    // Padding only at the end, at most two, and only to complete a quad.
    std::size_t padding = 0;
    while (padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') ++padding;
    const std::size_t data = symbols.size() - padding;
    for (std::size_t i = 0; i < data; ++i) {
        if (base64_value(symbols[i]) < 0) {
            return std::unexpected(
                base64_error(fmt::format("Invalid symbol {}, offset {}.", symbols[i], i)));
        }
    }
    // One symbol left over carries six bits, too few for a byte, so no padding could complete it.
    if (data % 4 == 1) return std::unexpected(base64_error(fmt::format("Invalid input length: {}", data)));
    if (padding > 2 || (padding > 0 && (data + padding) % 4 != 0) ||
        (padding > 0 && padding != (4 - data % 4) % 4) || (padding == 0 && data % 4 != 0)) {
        return std::unexpected(base64_error("Invalid padding"));
    }
    ByteBuffer out;
    out.reserve(data / 4 * 3 + 2);
    std::uint32_t accumulator = 0;
    unsigned bits = 0;
    for (std::size_t i = 0; i < data; ++i) {
        // Old bits are never masked off; they shift out of the top, and the cast keeps the low
        // eight. For TWE= the values 19, 22 and 4 give 4D with four bits left, then 61 with two
        // left.
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(base64_value(symbols[i]));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(accumulator >> bits));
        }
    }
    // Leftover bits of the last symbol must be zero.
    if (bits > 0 && (accumulator & ((1u << bits) - 1)) != 0) {
        return std::unexpected(base64_error(
            fmt::format("Invalid last symbol {}, offset {}.", symbols[data - 1], data - 1)));
    }
    return out;
}

}  // namespace ts::sign

/*
 * Converts between bytes and padded Base64 text, both ways in groups of three bytes to four digits
 * of six bits. Decoding bounds the output size from the text's length first, then checks digits as
 * it goes, so a bad digit near the end discards what was already decoded.
 */
#include "ui/settings/base64.hpp"

#include <array>

namespace ts::ui {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character's byte value to its six-bit value. Everything outside the alphabet stays -1,
// and that includes '=', so padding in a wrong place is refused as a bad digit.
constexpr std::array<std::int8_t, 256> make_values() {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return values;
}
constexpr std::array<std::int8_t, 256> kValues = make_values();

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    // Rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Filling with '='
    // first means the tail below writes just its digits and the padding is already there.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* at = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, at += 4) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        at[0] = kAlphabet[group >> 18];
        at[1] = kAlphabet[(group >> 12) & 63];
        at[2] = kAlphabet[(group >> 6) & 63];
        at[3] = kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        at[0] = kAlphabet[group >> 18];
        at[1] = kAlphabet[(group >> 12) & 63];
        if (rest == 2) at[2] = kAlphabet[(group >> 6) & 63];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text,
                                                       std::size_t max_bytes) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.size() / 4 > (max_bytes + 2) / 3) return std::nullopt;
    std::size_t padding = 0;
    // The length is a multiple of four here, so non-empty text has a character before its last
    // one.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t length = text.size() / 4 * 3 - padding;
    // The group check above rounds up, so this one is exact: with a limit of 4, eight unpadded
    // characters pass there but mean 6 bytes and stop here.
    if (length > max_bytes) return std::nullopt;

    std::vector<std::uint8_t> out(length);
    std::uint8_t* to = out.data();
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::int8_t value = 0;
            if (k < digits) {
                value = kValues[static_cast<unsigned char>(text[i + k])];
                if (value < 0) return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Bits past the last whole byte must be zero.
        if (digits == 2 && (group & 0xFFFF) != 0) return std::nullopt;
        // Three digits hold 18 bits, two more than two bytes need. "TWE=" leaves zeros there,
        // while "TWF=" leaves 0x40 and is refused.
        if (digits == 3 && (group & 0xFF) != 0) return std::nullopt;
        *to++ = static_cast<std::uint8_t>(group >> 16);
        if (digits >= 3) *to++ = static_cast<std::uint8_t>(group >> 8);
        if (digits == 4) *to++ = static_cast<std::uint8_t>(group);
    }
    return out;
}

}  // namespace ts::ui

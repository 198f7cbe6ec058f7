/*
 * Packs hexadecimal digits into bytes in one pass, holding the first digit of a pair until its
 * partner arrives, and stops at ">", at a bad character or at the output cap.
 */
#include "filters/asciihex.hpp"

#include "base/hex.hpp"
#include "filters/bounded_output.hpp"

namespace ts::filters {

namespace {

using base::hex_value;

}  // namespace

StepResult asciihex_decode(ByteSpan input, std::size_t limit) {
    Bytes out = bounded_buffer(input.size() / 2 + 1, limit);
    // Negative means none pending; 0 would not do, as it is a digit's value.
    int high = -1;  // a pending first digit of a pair
    for (std::size_t i = 0; i < input.size(); ++i) {
        const std::uint8_t byte = input[i];
        if (is_filter_whitespace(byte)) continue;
        if (byte == '>') break;
        const int value = hex_value(byte);
        if (value < 0) {
            // A pending digit is dropped here: "41 4G" keeps only 0x41. The offset counts skipped
            // white space too.
            return step_failed(
                FilterError::corrupt("ASCIIHexDecode", "invalid character " + hex_byte(byte) +
                                                           " at offset " + std::to_string(i)),
                std::move(out));
        }
        if (high < 0) {
            high = value;
            continue;
        }
        if (!make_room(out, 1, limit)) return limit_failure(limit);
        out.push_back(static_cast<std::uint8_t>(high << 4 | value));
        high = -1;
    }
    if (high >= 0) {
        // An odd digit count ends as if a 0 followed: "414" gives 0x41, then 4 << 4 = 0x40.
        if (!make_room(out, 1, limit)) return limit_failure(limit);
        out.push_back(static_cast<std::uint8_t>(high << 4));
    }
    return out;
}

}  // namespace ts::filters

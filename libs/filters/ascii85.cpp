/*
 * Turns base-85 text into bytes, up to a caller's cap. The main loop gathers digits into a group,
 * and put_group writes it once five are in; a shorter last group is padded and cut after the loop.
 * Corrupt input returns the bytes decoded so far along with the error, while passing the cap
 * returns only the limit failure.
 */
#include "filters/ascii85.hpp"

#include "filters/asciihex.hpp"
#include "filters/bounded_output.hpp"

namespace ts::filters {

namespace {

constexpr std::string_view kAscii85 = "ASCII85Decode";
constexpr std::uint64_t kMaxGroup = 0xFFFFFFFFu;

std::unexpected<StepFailure> corrupt(std::string detail, Bytes partial) {
    return step_failed(FilterError::corrupt(kAscii85, std::move(detail)), std::move(partial));
}

// Appends the first `count` bytes of the big-endian form of `value`.
bool put_group(Bytes& out, std::uint64_t value, std::size_t count, std::size_t limit) {
    if (!make_room(out, count, limit)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (24 - 8 * i)));
    }
    return true;
}

}  // namespace

StepResult ascii85_decode(ByteSpan input, std::size_t limit) {
    std::size_t start = 0;
    while (start < input.size() && is_filter_whitespace(input[start])) ++start;
    if (input.size() - start >= 2 && input[start] == '<' && input[start + 1] == '~') start += 2;
    // Positions in error messages count from here, after leading white space and any "<~".
    const ByteSpan data = input.subspan(start);

    Bytes out = bounded_buffer(data.size() / 5 * 4 + 4, limit);
    // Five digits reach 85^5 - 1 = 4437053124, more than 32 bits hold, so the sum is kept in 64
    // bits and checked against kMaxGroup before it is written.
    std::uint64_t group = 0;
    std::size_t digits = 0;
    for (std::size_t pos = 0; pos < data.size(); ++pos) {
        const std::uint8_t byte = data[pos];
        if (byte >= '!' && byte <= 'u') {
            group = group * 85 + (byte - '!');
            if (++digits < 5) continue;
            if (group > kMaxGroup) {
                return corrupt("group ending at " + std::to_string(pos) + " exceeds 2^32",
                               std::move(out));
            }
            if (!put_group(out, group, 4, limit)) return limit_failure(limit);
            group = 0;
            digits = 0;
        } else if (byte == 'z') {
            if (digits > 0) {
                return corrupt("'z' inside a group at " + std::to_string(pos), std::move(out));
            }
            if (!put_group(out, 0, 4, limit)) return limit_failure(limit);
        } else if (byte == '~') {
            break;
        } else if (!is_filter_whitespace(byte)) {
            return corrupt("invalid character " + hex_byte(byte) + " at " + std::to_string(pos),
                           std::move(out));
        }
    }

    if (digits == 1) return corrupt("final group has a single character", std::move(out));
    if (digits > 1) {
        // Pads with the highest digit, 84, so that cutting the low bytes leaves the encoder's top
        // bytes intact. "!!" becomes 0, 0, 84, 84, 84 = 614124 = 0x00095EEC, and the one byte kept
        // is 0x00.
        for (std::size_t i = digits; i < 5; ++i) group = group * 85 + 84;
        if (group > kMaxGroup) return corrupt("final group exceeds 2^32", std::move(out));
        if (!put_group(out, group, digits - 1, limit)) return limit_failure(limit);
    }
    return out;
}

}  // namespace ts::filters

#include "sign/byte_range.hpp"

#include <algorithm>
#include <limits>

#include "base/hex.hpp"
#include "sign/signature_fields.hpp"

namespace ts::sign {

namespace {

std::uint64_t to_u64(double value) {
    if (value >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

// NUL, white space to the object reader, is no white space here.
bool skipped_in_contents(std::uint8_t byte) {
    return byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 32;
}

}  // namespace

std::optional<ByteBuffer> decode_signature_contents(ByteView text) {
    ByteBuffer out;
    out.reserve(text.size() / 2);
    int high = -1;
    for (std::uint8_t byte : text) {
        if (skipped_in_contents(byte)) continue;
        const int value = base::hex_value(byte);
        if (value < 0) return std::nullopt;
        if (high < 0) {
            high = value;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    if (high >= 0) out.push_back(static_cast<std::uint8_t>(high << 4));
    return out;
}

std::expected<SignedRange, ByteRangeFault> read_signed_range(const cos::Document& document,
                                                             const cos::Dictionary& dictionary,
                                                             ByteView file) {
    const std::optional<std::vector<double>> numbers =
        dict_number_array(document, dictionary, "ByteRange");
    if (!numbers || numbers->size() != 4 ||
        std::ranges::any_of(*numbers, [](double v) { return !(v >= 0); })) {
        return std::unexpected(ByteRangeFault::NotFourNumbers);
    }
    const std::uint64_t a = to_u64((*numbers)[0]);
    const std::uint64_t b = to_u64((*numbers)[1]);
    const std::uint64_t c = to_u64((*numbers)[2]);
    const std::uint64_t d = to_u64((*numbers)[3]);
    if (a != 0 || c < b || c > std::numeric_limits<std::uint64_t>::max() - d ||
        c + d > file.size() || c - b < 2) {
        return std::unexpected(ByteRangeFault::DoesNotMatchFile);
    }
    if (file[b] != '<' || file[c - 1] != '>') {
        return std::unexpected(ByteRangeFault::DoesNotExcludeContents);
    }
    std::optional<ByteBuffer> contents = decode_signature_contents(file.subspan(b + 1, c - b - 2));
    if (!contents) return std::unexpected(ByteRangeFault::NotHex);
    return SignedRange{b, c, c + d, std::move(*contents)};
}

}  // namespace ts::sign

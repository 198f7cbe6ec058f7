/*
 * Turns the four numbers of a signature dictionary into a range of the file, with the value stored
 * in its gap decoded. The numbers come from the parsed document, while the gap and the revision's
 * end are read from the raw bytes of the file. The checks depend on their order: the bounds are
 * settled first, because the later steps index the file with these offsets.
 */
#include "sign/byte_range.hpp"

#include <algorithm>
#include <limits>

#include "base/hex.hpp"
#include "cos/parser.hpp"
#include "sign/signature_fields.hpp"

namespace ts::sign {

namespace {

// Expects a value that is neither negative nor NaN, which the caller has checked. The literal
// rounds to 2^64 as a double, so every value too large for the cast, which would be undefined,
// becomes the maximum instead. Fractions are dropped: 10.7 gives 10.
std::uint64_t to_u64(double value) {
    if (value >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

// NUL, white space to the object reader, is no white space here.
bool skipped_in_contents(std::uint8_t byte) {
    return byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 32;
}

// "startxref", an offset and "%%EOF" end the bytes before `end`, white
// space aside: the end of a revision, the only place a signed range may end.
bool ends_a_revision(ByteView file, std::uint64_t end) {
    // `end` must not exceed the file's size; the caller compares them before it asks.
    const std::string_view text(reinterpret_cast<const char*>(file.data()),
                                static_cast<std::size_t>(end));
    const auto space = [](char c) { return cos::is_pdf_whitespace(static_cast<std::uint8_t>(c)); };
    // Read backwards: for "startxref\n1234\n%%EOF\n", `at` moves over the newline, the marker, the
    // newline, the four digits and the newline before them, and stops just after "startxref".
    std::size_t at = text.size();
    while (at > 0 && space(text[at - 1])) --at;
    if (!text.substr(0, at).ends_with("%%EOF")) return false;
    at -= 5;
    while (at > 0 && space(text[at - 1])) --at;
    const std::size_t digits_end = at;
    while (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9') --at;
    if (at == digits_end) return false;
    while (at > 0 && space(text[at - 1])) --at;
    return text.substr(0, at).ends_with("startxref");
}

}  // namespace

std::optional<ByteBuffer> decode_signature_contents(ByteView text) {
    ByteBuffer out;
    out.reserve(text.size() / 2);
    // The first digit of a pair waits here, and -1 means that none waits. "4A 5" gives 0x4A and
    // then 0x50; empty text gives an empty buffer, not none.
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
    // `!(v >= 0)` also catches NaN, which `v < 0` would let through to the cast.
    if (!numbers || numbers->size() != 4 ||
        std::ranges::any_of(*numbers, [](double v) { return !(v >= 0); })) {
        return std::unexpected(ByteRangeFault::NotFourNumbers);
    }
    const std::uint64_t a = to_u64((*numbers)[0]);
    const std::uint64_t b = to_u64((*numbers)[1]);
    const std::uint64_t c = to_u64((*numbers)[2]);
    const std::uint64_t d = to_u64((*numbers)[3]);
    // The order keeps the unsigned arithmetic from wrapping: `c < b` comes before `c - b`, and the
    // comparison with the maximum less `d` before `c + d`. With b = 100, c = 300 and d = 50, the
    // file needs at least 350 bytes.
    if (a != 0 || c < b || c > std::numeric_limits<std::uint64_t>::max() - d ||
        c + d > file.size() || c - b < 2) {
        return std::unexpected(ByteRangeFault::DoesNotMatchFile);
    }
    if (file[b] != '<' || file[c - 1] != '>') {
        return std::unexpected(ByteRangeFault::DoesNotExcludeContents);
    }
    // Leaves out both delimiters: b = 100 and c = 300 give the 198 bytes from 101 on.
    std::optional<ByteBuffer> contents = decode_signature_contents(file.subspan(b + 1, c - b - 2));
    if (!contents) return std::unexpected(ByteRangeFault::NotHex);
    if (!ends_a_revision(file, c + d)) return std::unexpected(ByteRangeFault::DoesNotMatchFile);
    return SignedRange{b, c, c + d, std::move(*contents)};
}

}  // namespace ts::sign

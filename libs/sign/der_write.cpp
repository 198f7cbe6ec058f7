/*
 * Encodes ASN.1 values as DER, each writer returning the bytes of one finished element. Content is
 * built first and then handed to der_tlv, the one place that puts a tag and a length in front, so
 * nested structures are encoded from the inside out. A dotted OID that does not parse is an error
 * from der_oid_checked, while der_oid, and der_algorithm_identifier through it, ends the process.
 * No state is shared between calls.
 */
#include "sign/der_write.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ts::sign {
namespace {

void append(ByteBuffer& out, ByteView bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Writes the value in base 128, most significant group first, with the high bit set on every byte
// but the last. The loop yields the lowest group first, so the groups are buffered and emitted in
// reverse: 840 splits into 0x48 and 0x06 and is written as 86 48.
void append_base128(ByteBuffer& out, std::uint64_t value) {
    // Ten groups of seven bits hold 70 bits, enough for any 64-bit value.
    std::uint8_t groups[10];
    int count = 0;
    // The test comes last so that zero still yields one group, the byte 00.
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
}

std::optional<std::uint64_t> decimal_arc(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty()) return std::nullopt;
    // For an unsigned target from_chars takes no sign, space or prefix, and it reports overflow
    // through ec. Comparing end with the end of the text refuses trailing characters, as in "12a".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

ByteBuffer wrap(std::uint8_t tag, const std::vector<ByteBuffer>& elements) {
    ByteBuffer content;
    for (const ByteBuffer& e : elements) append(content, e);
    return der_tlv(tag, content);
}

}  // namespace

ByteBuffer der_tlv(std::uint8_t tag, ByteView content) {
    ByteBuffer out;
    // Room for the tag, the length's lead byte and at most eight length bytes, so the buffer does
    // not grow again.
    out.reserve(content.size() + 10);
    out.push_back(tag);
    const std::uint64_t length = content.size();
    // Lengths up to 127 take one byte. Longer ones take 0x80 plus the number of length bytes, then
    // the length in big-endian order: 300 becomes 82 01 2C.
    if (length < 0x80) {
        out.push_back(static_cast<std::uint8_t>(length));
    } else {
        int n = 0;
        for (std::uint64_t rest = length; rest != 0; rest >>= 8) ++n;
        out.push_back(static_cast<std::uint8_t>(0x80 + n));
        for (int i = n - 1; i >= 0; --i)
            out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
    append(out, content);
    return out;
}

ByteBuffer der_sequence(const std::vector<ByteBuffer>& elements) {
    return wrap(tag::kSequence, elements);
}

ByteBuffer der_set_of(std::vector<ByteBuffer> elements) {
    // Lexicographic byte order puts a prefix before what extends it. (The
    // comparison is spelled out: GCC 12 warns falsely on vector's own at -O3.)
    std::stable_sort(elements.begin(), elements.end(),
                     [](const ByteBuffer& a, const ByteBuffer& b) {
                         const std::size_t common = std::min(a.size(), b.size());
                         // memcmp is skipped when either element is empty, because an empty
                         // vector's data() may be null.
                         const int order = common ? std::memcmp(a.data(), b.data(), common) : 0;
                         return order != 0 ? order < 0 : a.size() < b.size();
                     });
    return wrap(tag::kSet, elements);
}

ByteBuffer der_integer(ByteView magnitude) {
    while (!magnitude.empty() && magnitude.front() == 0) magnitude = magnitude.subspan(1);
    ByteBuffer content;
    // INTEGER is signed, so a leading 00 keeps a set top bit from reading as negative: magnitude
    // 80 gets the content 00 80. The same byte is the whole content for zero, whose magnitude is
    // empty by now.
    if (magnitude.empty() || magnitude.front() >= 0x80) content.push_back(0);
    append(content, magnitude);
    return der_tlv(tag::kInteger, content);
}

ByteBuffer der_bit_string(ByteView bytes) {
    ByteBuffer content;
    content.reserve(bytes.size() + 1);
    // The first content byte counts the unused bits of the last one, none here since whole bytes
    // go in.
    content.push_back(0);
    append(content, bytes);
    return der_tlv(tag::kBitString, content);
}

SignResult<ByteBuffer> der_oid_checked(std::string_view dotted) {
    std::vector<std::string_view> parts;
    // A leading, doubled or trailing dot leaves an empty part, which decimal_arc refuses later.
    for (std::size_t start = 0;;) {
        const std::size_t dot = dotted.find('.', start);
        parts.push_back(
            dotted.substr(start, dot == std::string_view::npos ? dotted.npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2) return std::unexpected(malformed("OID needs two arcs"));
    std::vector<std::uint64_t> arcs;
    for (std::string_view part : parts) {
        const auto arc = decimal_arc(part);
        if (!arc) return std::unexpected(malformed("invalid OID arc"));
        arcs.push_back(*arc);
    }
    const std::uint64_t first = arcs[0];
    const std::uint64_t second = arcs[1];
    // The first two arcs share one number, first * 40 + second, so 1.2 becomes 42 and 2.100
    // becomes 180. Under 0 and 1 the second arc must stay below 40 or the sum would read as
    // another pair. The last test keeps the sum from wrapping, and first * 40 is small because
    // first is at most 2 by then.
    if (first > 2 || (first < 2 && second > 39) || second > UINT64_MAX - first * 40) {
        return std::unexpected(malformed("invalid OID prefix"));
    }
    ByteBuffer content;
    append_base128(content, first * 40 + second);
    for (std::size_t i = 2; i < arcs.size(); ++i) append_base128(content, arcs[i]);
    return der_tlv(tag::kOid, content);
}

ByteBuffer der_oid(std::string_view dotted) {
    auto encoded = der_oid_checked(dotted);
    if (!encoded) {
        std::fputs("valid OID constant\n", stderr);
        std::abort();
    }
    return std::move(*encoded);
}

ByteBuffer der_algorithm_identifier(std::string_view dotted, std::optional<ByteView> parameters) {
    ByteBuffer content = der_oid(dotted);
    // The parameters go in as they are, so they must already be encoded. Passing an encoded NULL
    // (05 00) gives a different result from passing nothing.
    if (parameters) append(content, *parameters);
    return der_tlv(tag::kSequence, content);
}

ByteBuffer der_time(const UtcDateTime& t) {
    std::string text;
    if (t.year >= 1950 && t.year <= 2049) {
        // Two year digits are enough within this window: 49 can only be 2049 and 50 only 1950. The
        // fields are printed as UTC, marked by the Z, and must be in range to fill exactly two
        // digits each.
        text = fmt::format("{:02}{:02}{:02}{:02}{:02}{:02}Z", t.year % 100, t.month, t.day, t.hour,
                           t.minute, t.second);
        return der_tlv(tag::kUtcTime, byte_view(text));
    }
    text = fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}Z", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
    return der_tlv(tag::kGeneralizedTime, byte_view(text));
}

}  // namespace ts::sign

#pragma once
// Reading DER (and, for the callers that ask, the two BER forms signing
// software commonly writes: indefinite lengths and segmented OCTET STRINGs).
// Elements are views into the caller's bytes; nothing is copied.
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sign/sign_error.hpp"

namespace ts::sign {

using ByteView = std::span<const std::uint8_t>;
using ByteBuffer = std::vector<std::uint8_t>;

namespace tag {
inline constexpr std::uint8_t kBoolean = 0x01;
inline constexpr std::uint8_t kInteger = 0x02;
inline constexpr std::uint8_t kBitString = 0x03;
inline constexpr std::uint8_t kOctetString = 0x04;
inline constexpr std::uint8_t kSegmentedOctetString = 0x24;
inline constexpr std::uint8_t kNull = 0x05;
inline constexpr std::uint8_t kOid = 0x06;
inline constexpr std::uint8_t kUtf8String = 0x0C;
inline constexpr std::uint8_t kPrintableString = 0x13;
inline constexpr std::uint8_t kTeletexString = 0x14;
inline constexpr std::uint8_t kIa5String = 0x16;
inline constexpr std::uint8_t kUtcTime = 0x17;
inline constexpr std::uint8_t kGeneralizedTime = 0x18;
inline constexpr std::uint8_t kBmpString = 0x1E;
inline constexpr std::uint8_t kSequence = 0x30;
inline constexpr std::uint8_t kSet = 0x31;
}  // namespace tag

// Indefinite lengths inside indefinite lengths, and OCTET STRING segments
// inside segments, are bounded so that hostile input cannot exhaust the stack.
inline constexpr unsigned kMaxIndefiniteDepth = 48;
inline constexpr unsigned kMaxSegmentDepth = 16;

struct DerElement {
    // Without the end-of-contents octets of an indefinite-length element.
    ByteView content;
    // Identifier, length, content and any end-of-contents octets.
    ByteView encoded;
    std::uint8_t tag = 0;
    // Whether indefinite lengths and segmented OCTET STRINGs are accepted;
    // elements read from this one's content inherit it.
    bool lenient = false;
    // The input after this element.
    ByteView rest;
};

// A UTC date and time; readers do not range-check the fields.
struct UtcDateTime {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;

    friend bool operator==(const UtcDateTime&, const UtcDateTime&) = default;
    // Lexicographic over the six fields, each compared as an unsigned number.
    friend std::strong_ordering operator<=>(const UtcDateTime& a, const UtcDateTime& b);
};

// The octets of an OCTET STRING: a view of the content, or the joined
// segments of a segmented one.
class OctetString {
  public:
    explicit OctetString(ByteView view) : value_(view) {}
    explicit OctetString(ByteBuffer joined) : value_(std::move(joined)) {}
    ByteView bytes() const;

  private:
    std::variant<ByteView, ByteBuffer> value_;
};

SignResult<DerElement> read_der_header(ByteView input, bool lenient, unsigned depth = 0);
// The element that makes up the whole input.
SignResult<DerElement> read_der(ByteView input, bool lenient);
SignResult<DerElement> expect_tag(const DerElement& element, std::uint8_t expected,
                                  std::string_view context);
SignResult<std::vector<DerElement>> der_children(const DerElement& element);
// Dotted decimal text, e.g. "1.2.840.113549.1.7.2".
SignResult<std::string> read_oid(const DerElement& element);
SignResult<std::uint64_t> read_small_integer(const DerElement& element);
// The bytes after the unused-bits octet, which must be zero.
SignResult<ByteView> read_bit_string(const DerElement& element);
SignResult<OctetString> read_octet_string(const DerElement& element, std::string_view context,
                                          unsigned depth = 0);
// UTF8String, PrintableString, IA5String, TeletexString and BMPString as
// UTF-8 text; nothing for any other tag.
std::optional<std::string> read_directory_string(const DerElement& element);
// UTCTime or GeneralizedTime ending in "Z".
SignResult<UtcDateTime> read_time(const DerElement& element);

inline ByteView byte_view(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace ts::sign

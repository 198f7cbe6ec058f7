/*
 * Splits DER input into elements that are views of the caller's bytes, and decodes the content of
 * common types. read_der_header does the bounds checking for one element; read_der and
 * der_children build on it, and the typed readers take the elements these return. For an
 * indefinite length it calls find_end_of_contents, which calls it back for each inner element,
 * with a depth count that limits the recursion. The input must outlive the elements, and the
 * lenient flag passes from parent to child.
 */
#include "sign/der.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "base/utf8.hpp"

namespace ts::sign {
namespace {

// The bit of the tag octet that marks an element made of other elements: set in 0x30 and 0x24,
// clear in 0x04.
constexpr std::uint8_t kConstructed = 0x20;

// Returns the offset of the two closing zero octets, which is also the content length. For 30 00
// 00 00 the inner element 30 00 is stepped over and the answer is 2.
SignResult<std::size_t> find_end_of_contents(ByteView input, unsigned depth) {
    if (depth >= kMaxIndefiniteDepth)
        return std::unexpected(malformed("BER elements nested too deeply"));
    std::size_t pos = 0;
    while (true) {
        if (pos >= input.size()) {
            return std::unexpected(malformed("an indefinite length with no end-of-contents"));
        }
        // Zeros count as the end only where an element would start. Those inside an element are
        // skipped with it, so content such as 04 02 00 00 does not end the search early.
        if (input.size() - pos >= 2 && input[pos] == 0 && input[pos + 1] == 0) return pos;
        auto inner = read_der_header(input.subspan(pos), true, depth + 1);
        if (!inner) return std::unexpected(std::move(inner.error()));
        // An element takes at least two octets and never reaches past the input, so the loop
        // always advances and `pos` stays in range.
        pos += inner->encoded.size();
    }
}

bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

std::optional<std::int32_t> two_digits(std::string_view text, std::size_t at) {
    if (at + 2 > text.size()) return std::nullopt;
    const auto a = static_cast<std::uint8_t>(text[at]);
    const auto b = static_cast<std::uint8_t>(text[at + 1]);
    if (!is_digit(a) || !is_digit(b)) return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

// Reads big-endian 16-bit units and joins surrogate pairs: D8 3D DE 00 gives 0x10000 + (0x3D <<
// 10) + 0x200 = 0x1F600. An odd last octet is ignored.
std::string bmp_text(ByteView content) {
    std::string out;
    const std::size_t units = content.size() / 2;
    auto unit = [&](std::size_t i) -> char16_t {
        return static_cast<char16_t>(content[2 * i] << 8 | content[2 * i + 1]);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char16_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                base::append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // append_utf8 writes a lone surrogate as U+FFFD.
        base::append_utf8(out, u);
    }
    return out;
}

std::string_view as_chars(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// The casts make a negative field compare as a very large one: year -1 sorts after year 2024.
std::strong_ordering operator<=>(const UtcDateTime& a, const UtcDateTime& b) {
    const auto fields = [](const UtcDateTime& t) {
        return std::array<std::uint32_t, 6>{
            static_cast<std::uint32_t>(t.year),   static_cast<std::uint32_t>(t.month),
            static_cast<std::uint32_t>(t.day),    static_cast<std::uint32_t>(t.hour),
            static_cast<std::uint32_t>(t.minute), static_cast<std::uint32_t>(t.second)};
    };
    return fields(a) <=> fields(b);
}

// For joined segments the view points into this object, so it must not outlive it; otherwise it
// points into the original input.
ByteView OctetString::bytes() const {
    if (const auto* view = std::get_if<ByteView>(&value_)) return *view;
    return std::get<ByteBuffer>(value_);
}

SignResult<DerElement> read_der_header(ByteView input, bool lenient, unsigned depth) {
    if (input.empty()) return std::unexpected(malformed("truncated DER"));
    const std::uint8_t tag = input[0];
    // Five set low bits announce a tag number that continues in further octets.
    if ((tag & 0x1F) == 0x1F) {
        return std::unexpected(malformed("multi-byte DER tags are not supported"));
    }
    if (input.size() < 2) return std::unexpected(malformed("truncated DER length"));
    const std::uint8_t first = input[1];
    std::size_t header = 2;
    std::uint64_t length = 0;
    std::size_t end_of_contents = 0;
    // Three forms follow: below 0x80 the octet is the length, 0x80 means indefinite, and above
    // that its low bits count the length octets. For 82 01 00 the length is 256 and the header
    // takes 4 octets.
    if (first < 0x80) {
        length = first;
    } else if (first == 0x80) {
        if (!lenient)
            return std::unexpected(malformed("indefinite lengths are not allowed in DER"));
        if (!(tag & kConstructed)) {
            return std::unexpected(malformed("an indefinite length needs a constructed element"));
        }
        auto found = find_end_of_contents(input.subspan(2), depth);
        if (!found) return std::unexpected(std::move(found.error()));
        length = *found;
        // The closing zeros belong to the encoding but not to the content, so they are counted
        // separately.
        end_of_contents = 2;
    } else {
        const std::size_t n = first - 0x80;
        // At most four length octets are taken. The size was found to be at least 2 above, so the
        // subtraction cannot wrap.
        if (n >= 5 || input.size() - 2 < n)
            return std::unexpected(malformed("unsupported DER length"));
        for (std::size_t i = 0; i < n; ++i) length = length << 8 | input[2 + i];
        header += n;
    }
    // Lengths fit in 32 bits, so this sum cannot wrap; the check states the bound.
    const std::uint64_t covered = length + end_of_contents;
    if (covered < length) return std::unexpected(malformed("DER length overflows"));
    // Comparing with what is left after the header avoids a sum that might overflow; `header`
    // never exceeds the input size here.
    if (input.size() - header < covered) {
        return std::unexpected(malformed("DER element runs past the end"));
    }
    const std::size_t total = header + static_cast<std::size_t>(covered);
    return DerElement{.content = input.subspan(header, static_cast<std::size_t>(length)),
                      .encoded = input.first(total),
                      .tag = tag,
                      .lenient = lenient,
                      .rest = input.subspan(total)};
}

SignResult<DerElement> read_der(ByteView input, bool lenient) {
    auto element = read_der_header(input, lenient, 0);
    if (element && !element->rest.empty()) {
        return std::unexpected(malformed("trailing bytes after DER element"));
    }
    return element;
}

SignResult<DerElement> expect_tag(const DerElement& element, std::uint8_t expected,
                                  std::string_view context) {
    if (element.tag != expected) {
        return std::unexpected(malformed(fmt::format("{}: expected tag {:#04x}, found {:#04x}",
                                                     context, expected, element.tag)));
    }
    return element;
}

// One malformed child fails the whole call. The constructed bit is not looked at, so the caller
// decides which elements have children.
SignResult<std::vector<DerElement>> der_children(const DerElement& element) {
    std::vector<DerElement> children;
    ByteView rest = element.content;
    while (!rest.empty()) {
        auto child = read_der_header(rest, element.lenient, 0);
        if (!child) return std::unexpected(std::move(child.error()));
        rest = child->rest;
        // Cleared so that a child does not carry its later siblings along.
        child->rest = {};
        children.push_back(*child);
    }
    return children;
}

SignResult<std::string> read_oid(const DerElement& element) {
    if (element.tag != tag::kOid) return std::unexpected(malformed("expected an OID"));
    std::string text;
    std::uint64_t value = 0;
    bool first = true;
    bool pending = false;
    for (std::uint8_t b : element.content) {
        // Tested before the shift: a value below 2^57 still fits in 64 bits after seven more are
        // added.
        if (value >= (std::uint64_t{1} << 57))
            return std::unexpected(malformed("OID arc too large"));
        value = value << 7 | (b & 0x7F);
        pending = true;
        if (b & 0x80) continue;
        if (first) {
            // The first number packs two arcs as 40 * x + y, with x at most 2. So 42 becomes 1.2,
            // and 1079 becomes 2.999, not 26.39.
            const std::uint64_t high = std::min<std::uint64_t>(value / 40, 2);
            text = fmt::format("{}.{}", high, value - 40 * high);
            first = false;
        } else {
            fmt::format_to(std::back_inserter(text), ".{}", value);
        }
        value = 0;
        pending = false;
    }
    // The last octet still had its continuation bit set. Empty content never gets that far and
    // yields empty text.
    if (pending) return std::unexpected(malformed("truncated OID"));
    return text;
}

SignResult<std::uint64_t> read_small_integer(const DerElement& element) {
    const ByteView c = element.content;
    // Nine octets are allowed only with a leading zero, which positive values from 2^63 upward
    // need. The empty case is ruled out before `c[0]` is read.
    const bool fits = !c.empty() && (c.size() <= 8 || (c.size() == 9 && c[0] == 0));
    if (element.tag != tag::kInteger || !fits || c[0] >= 0x80) {
        return std::unexpected(malformed("expected a small non-negative INTEGER"));
    }
    std::uint64_t value = 0;
    for (std::uint8_t b : c) value = value << 8 | b;
    return value;
}

SignResult<ByteView> read_bit_string(const DerElement& element) {
    if (element.tag != tag::kBitString || element.content.empty() || element.content[0] != 0) {
        return std::unexpected(malformed("expected a whole-byte BIT STRING"));
    }
    return element.content.subspan(1);
}

SignResult<OctetString> read_octet_string(const DerElement& element, std::string_view context,
                                          unsigned depth) {
    // A plain string is returned before the depth test, so the limit counts segmented levels
    // alone.
    if (element.tag == tag::kOctetString) return OctetString(element.content);
    if (element.tag != tag::kSegmentedOctetString || !element.lenient) {
        return std::unexpected(malformed(
            fmt::format("{}: expected an OCTET STRING, found tag {:#04x}", context, element.tag)));
    }
    if (depth >= kMaxSegmentDepth) {
        return std::unexpected(
            malformed(fmt::format("{}: OCTET STRING segments nested too deeply", context)));
    }
    auto children = der_children(element);
    if (!children) return std::unexpected(std::move(children.error()));
    ByteBuffer joined;
    // The segments' headers are included in this size, so it is an upper bound and the joining
    // never reallocates.
    joined.reserve(element.content.size());
    for (const DerElement& child : *children) {
        auto piece = read_octet_string(child, context, depth + 1);
        if (!piece) return std::unexpected(std::move(piece.error()));
        const ByteView bytes = piece->bytes();
        joined.insert(joined.end(), bytes.begin(), bytes.end());
    }
    return OctetString(std::move(joined));
}

std::optional<std::string> read_directory_string(const DerElement& element) {
    switch (element.tag) {
        case tag::kUtf8String:
        case tag::kPrintableString:
        case tag::kIa5String:
            return base::utf8_lossy(as_chars(element.content));
        case tag::kTeletexString: {
            std::string out;
            // Each octet is taken as the code point of the same number, so E9 becomes U+00E9.
            for (std::uint8_t b : element.content) base::append_utf8(out, b);
            return out;
        }
        case tag::kBmpString:
            return bmp_text(element.content);
        default:
            return std::nullopt;
    }
}

SignResult<UtcDateTime> read_time(const DerElement& element) {
    std::string_view text = as_chars(element.content);
    if (!base::is_valid_utf8(text)) return std::unexpected(malformed("time"));
    // Comes before the tag test, so an element of another type without the Z gets this message.
    if (!text.ends_with('Z')) return std::unexpected(malformed("times must be in UTC (Z)"));
    text.remove_suffix(1);
    UtcDateTime t;
    std::size_t pos = 0;
    if (element.tag == tag::kUtcTime) {
        const auto yy = two_digits(text, 0);
        if (!yy) return std::unexpected(malformed("time"));
        // Two-digit years cover 1950 to 2049: 49 gives 2049 and 50 gives 1950.
        t.year = *yy < 50 ? 2000 + *yy : 1900 + *yy;
        pos = 2;
    } else if (element.tag == tag::kGeneralizedTime) {
        const auto high = two_digits(text, 0);
        const auto low = two_digits(text, 2);
        if (!high || !low) return std::unexpected(malformed("time"));
        t.year = *high * 100 + *low;
        pos = 4;
    } else {
        return std::unexpected(malformed("expected a time"));
    }
    for (std::int32_t* field : {&t.month, &t.day, &t.hour, &t.minute}) {
        const auto value = two_digits(text, pos);
        if (!value) return std::unexpected(malformed("time"));
        *field = *value;
        pos += 2;
    }
    // Seconds may be missing and then stay 0. Whatever follows them, such as a fraction, is
    // ignored, and so is a single digit in their place.
    if (text.size() >= pos + 2) {
        const auto seconds = two_digits(text, pos);
        if (!seconds) return std::unexpected(malformed("time"));
        t.second = *seconds;
    }
    return t;
}

}  // namespace ts::sign

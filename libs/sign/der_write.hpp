#pragma once
// Writing DER bottom-up: each writer returns one complete element, which
// callers concatenate and wrap.
#include <optional>
#include <string_view>
#include <vector>

#include "sign/der.hpp"

namespace ts::sign {

// Tag, minimal DER length, content.
ByteBuffer der_tlv(std::uint8_t tag, ByteView content);
// A SEQUENCE of already encoded elements, in the order given.
ByteBuffer der_sequence(const std::vector<ByteBuffer>& elements);
// A SET OF, its elements sorted by their encodings (a prefix first, equal
// encodings in the order given).
ByteBuffer der_set_of(std::vector<ByteBuffer> elements);
// The non-negative INTEGER of a big-endian magnitude, in minimal form.
ByteBuffer der_integer(ByteView magnitude);
// A BIT STRING with zero unused bits.
ByteBuffer der_bit_string(ByteView bytes);
// One of the program's constant OIDs; a malformed constant stops the program.
ByteBuffer der_oid(std::string_view dotted);
// An OID given at run time, checked.
SignResult<ByteBuffer> der_oid_checked(std::string_view dotted);
// SEQUENCE of the constant OID and, only when given, the encoded parameters.
ByteBuffer der_algorithm_identifier(std::string_view dotted,
                                    std::optional<ByteView> parameters = std::nullopt);
// UTCTime for the years 1950 to 2049, GeneralizedTime otherwise.
ByteBuffer der_time(const UtcDateTime& time);

}  // namespace ts::sign

#pragma once
// The one serialiser of PDF objects. Output is deterministic: the same object
// always gives the same bytes, single spaces as separators, no line breaks
// inside an object. Every function appends to the caller's buffer.
#include <cstdint>
#include <string>
#include <string_view>

#include "cos/object.hpp"

namespace ts::cos {

// Appends the bytes of `text`.
inline void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// A stream is written only as the value of an indirect object: one met
// anywhere else (inside an array or dictionary, or given to write_object or
// write_dictionary) is refused with a Syntax error, and nothing is appended.
[[nodiscard]] PdfResult<void> write_object(const Object& object, Bytes& out);
// The name's bytes without "/"; delimiters and non-printing bytes as #XX.
void write_name(std::string_view name, Bytes& out);
[[nodiscard]] PdfResult<void> write_dictionary(const Dictionary& dict, Bytes& out);
// "n g obj\n", the object, "\nendobj\n".
[[nodiscard]] PdfResult<void> write_indirect_object(std::uint32_t number,
                                                    std::uint16_t generation,
                                                    const Object& object, Bytes& out);

// The number a real reads back as once written: 0 for a non-finite or
// tiny value, the nearest 32-bit float bound for a huge one, and an Integer
// for a whole value below 10^15.
Object real_as_written(double value);

// True when a string with these bytes is written in "<...>" form even without
// its hex flag (more than a quarter of the bytes would need escapes).
bool prefers_hex_form(std::string_view bytes);

// "D:YYYYMMDDHHmmSSZ" for seconds since 1970-01-01 00:00:00 UTC.
std::string pdf_date(std::int64_t seconds_since_epoch);

}  // namespace ts::cos

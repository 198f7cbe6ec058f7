#pragma once
// UTC dates outside ASN.1: PDF date strings (a signature's /M) and seconds
// since 1970.
#include <cstdint>
#include <optional>
#include <string_view>

#include "sign/der.hpp"

namespace ts::sign {

// D:YYYYMMDDHHmmSSOHH'mm' (the "D:" and every field after the year optional);
// none when the text is not a usable date. With an offset the result is
// normalised to UTC; without one the fields come back as read.
std::optional<UtcDateTime> parse_pdf_date(std::string_view text);

UtcDateTime utc_from_unix_seconds(std::int64_t seconds);

// "+5", "-5" and "05" style pairs: a sign and one digit, or two digits.
std::optional<std::int32_t> parse_signed_two_digits(std::string_view two);

}  // namespace ts::sign

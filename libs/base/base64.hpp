#pragma once
// Base64 (RFC 4648, the standard alphabet with "=" padding) for bytes that
// travel inside text formats.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ts::base {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// ASCII white space anywhere is passed over; none for another character, a
// length that is no whole group, padding other than at the end, or bits
// left over in the last symbol.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace ts::base

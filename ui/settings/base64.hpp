#pragma once
// Standard Base64 (RFC 4648 alphabet, with padding) for the pictures and
// stamps kept in the settings record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ts::ui {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// The bytes of canonical Base64 text; none for any other text or when they
// would be more than `max_bytes` (refused from the text's length, before
// anything is decoded).
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text,
                                                       std::size_t max_bytes);

}  // namespace ts::ui

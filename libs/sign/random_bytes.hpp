#pragma once
// Random bytes for salts, IVs and new keys, from the system's source.
#include <array>
#include <cstdint>
#include <span>

#include "sign/sign_error.hpp"

namespace ts::sign {

// Fails with "no randomness: unexpected situation"; the buffer is then zero.
SignResult<void> fill_random(std::span<std::uint8_t> out);
// 16 fresh bytes.
SignResult<std::array<std::uint8_t, 16>> random_bytes();

}  // namespace ts::sign

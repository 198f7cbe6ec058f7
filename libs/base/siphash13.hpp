#pragma once
// SipHash-1-3 through OpenSSL's SIPHASH MAC: a context set up with the
// 64-bit output and the rounds, so callers that hash many values can reuse
// one context.
#include <openssl/types.h>

#include <array>
#include <cstdint>

namespace ts::base {

// Starts a digest under `key`; false when OpenSSL refuses.
bool init_siphash13(EVP_MAC_CTX* context, const std::array<std::uint8_t, 16>& key);

}  // namespace ts::base

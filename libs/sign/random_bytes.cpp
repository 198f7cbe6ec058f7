/*
 * Fills buffers from OpenSSL's generator for private values and reports a failure as an error.
 */
#include "sign/random_bytes.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace ts::sign {

SignResult<void> fill_random(std::span<std::uint8_t> out) {
    if (RAND_priv_bytes(out.data(), static_cast<int>(out.size())) != 1) {
        // Wipes whatever was written before the failure, so no caller goes on with partly random
        // bytes.
        OPENSSL_cleanse(out.data(), out.size());
        return std::unexpected(SignError::crypto("no randomness: unexpected situation"));
    }
    return {};
}

SignResult<std::array<std::uint8_t, 16>> random_bytes() {
    std::array<std::uint8_t, 16> out{};
    auto filled = fill_random(out);
    if (!filled) return std::unexpected(filled.error());
    return out;
}

}  // namespace ts::sign

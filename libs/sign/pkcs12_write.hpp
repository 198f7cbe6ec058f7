#pragma once
// Writing a digital ID as a PKCS#12 file in one fixed shape: PBES2 with
// PBKDF2-HMAC-SHA-256 and AES-256-CBC, an HMAC-SHA-256 MAC, 600000 rounds.
#include <optional>
#include <string_view>

#include "sign/signing_key.hpp"

namespace ts::sign {

inline constexpr std::uint32_t kPkcs12WriteIterations = 600000;

SignResult<ByteBuffer> write_pkcs12(const DigitalId& id, std::string_view password);

// SEQUENCE { encryptionAlgorithm, encryptedData } with fresh salt and IV.
SignResult<ByteBuffer> pbes2_encrypt(std::string_view password, ByteView plaintext);

ByteBuffer cert_safe_bag(ByteView certificate, std::optional<ByteView> attributes);

}  // namespace ts::sign

#pragma once
// Reading PKCS#8 private keys and making new keys for a digital ID.
#include "sign/signing_key.hpp"

namespace ts::sign {

// RSA (2048 to 8192 bits), ECDSA P-256 and P-384 keys in a PKCS#8
// PrivateKeyInfo; `pkcs8_der` keeps the input byte for byte.
SignResult<SigningKey> parse_private_key(ByteView der);

// 2048, 3072 or 4096 bits.
SignResult<SigningKey> generate_rsa_key(unsigned bits);
// A new P-256 key from the system's random source.
SignResult<SigningKey> generate_ec_key();

}  // namespace ts::sign

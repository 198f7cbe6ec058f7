#pragma once
// Making signature values with a signing identity's key.
#include "sign/digest.hpp"
#include "sign/public_key.hpp"
#include "sign/signing_key.hpp"

namespace ts::sign {

// Signs `message` (hashed here or by the signer) with SHA-256, SHA-384 or
// SHA-512; any other digest is refused before the key is touched.
SignResult<ByteBuffer> sign_with_private_key(const SigningKey& key, DigestAlgorithm algorithm,
                                             ByteView message);

// Turns what a key store produced (RSA: the value; ECDSA: raw r then s) into
// the value form of `sign_with_private_key`.
SignResult<ByteBuffer> key_store_signature_value(const PublicKey& key, ByteView raw);

// Deterministic ECDSA (RFC 6979) of a digest under a P-256 or P-384 scalar.
SignResult<ByteBuffer> ecdsa_sign_deterministic(key::Curve curve, ByteView scalar,
                                                ByteView digest);

// The DER ECDSA-Sig-Value of two big-endian magnitudes.
ByteBuffer encode_ecdsa_signature(ByteView r, ByteView s);

}  // namespace ts::sign

#pragma once
// Does a signature value, under a public key, sign a digest (or, for
// Ed25519, a message)? Faults of the value are `false`; only unusable keys
// and combinations not offered are errors. Tolerated encodings append a
// reading note to the caller's list.
#include <optional>
#include <string>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/der.hpp"
#include "sign/digest.hpp"
#include "sign/public_key.hpp"
#include "sign/signature_algorithm.hpp"

namespace ts::sign {

using ReadingNotes = std::vector<std::string>;

inline constexpr std::string_view kEcdsaNotCanonicalNote =
    "The ECDSA signature is not in canonical DER (trailing bytes, padding or a missing sign "
    "byte); it was read anyway.";
inline constexpr std::string_view kEcdsaRawNote =
    "The ECDSA signature is the raw r and s values instead of a DER sequence; it was read "
    "anyway.";
inline constexpr std::string_view kDigestInfoWithoutNullNote =
    "The RSA signature's DigestInfo has no NULL parameter (older signers write it so); it was "
    "read anyway.";
inline constexpr std::string_view kRsaLengthNote =
    "The RSA signature value does not have the length of the key's modulus (leading zero bytes "
    "dropped or added); it was read anyway.";

// RSA keys with a longer modulus are refused before any arithmetic.
inline constexpr unsigned kMaxRsaModulusBits = 8192;

SignResult<bool> verify_signature_value(const PublicKey& key, const SignatureAlgorithm& algorithm,
                                        DigestAlgorithm digest_algorithm, ByteView digest,
                                        ByteView signature, ReadingNotes& notes);
// The signed bytes themselves are passed (Ed25519); appends no notes.
SignResult<bool> verify_message_signature(const PublicKey& key, const SignatureAlgorithm& algorithm,
                                          ByteView message, ByteView signature);
// r then s, each exactly `field_size` bytes; nothing when undecodable.
std::optional<ByteBuffer> decode_ecdsa_signature(ByteView signature, std::size_t field_size,
                                                 ReadingNotes& notes);
// The encoded message s^e mod n of the modulus's stored length; nothing when
// the value is zero or not below the modulus.
SignResult<std::optional<ByteBuffer>> rsa_public_operation(ByteView modulus, ByteView exponent,
                                                           ByteView signature, ReadingNotes& notes);
ByteBuffer digest_info(DigestAlgorithm algorithm, ByteView digest, bool with_null);
ByteBuffer mgf1_mask(DigestAlgorithm algorithm, ByteView seed, std::size_t length);
ByteBuffer xor_bytes(ByteView a, ByteView b);
// True only when the signature verifies; every failure is false.
bool verify_tbs_signature(ByteView signed_bytes, ByteView algorithm_identifier, ByteView signature,
                          const Certificate& issuer);

// Used by the per-scheme files.
SignResult<bool> verify_rsa(const key::Rsa& rsa, const SignatureAlgorithm& algorithm,
                            DigestAlgorithm digest_algorithm, ByteView digest, ByteView signature,
                            ReadingNotes& notes);
SignResult<bool> verify_ecdsa(const PublicKey& key, ByteView digest, ByteView signature,
                              ReadingNotes& notes);
SignResult<bool> verify_ed25519(ByteView key, ByteView message, ByteView signature);

}  // namespace ts::sign

#pragma once
// The public key of a certificate's SubjectPublicKeyInfo.
#include <string>
#include <variant>

#include "sign/der.hpp"

namespace ts::sign {

namespace key {

struct Rsa {
    // Big-endian magnitudes; one leading zero octet of the INTEGER dropped.
    ByteBuffer modulus;
    ByteBuffer exponent;
    friend bool operator==(const Rsa&, const Rsa&) = default;
};

enum class Curve { P256, P384, P521, BrainpoolP256r1, BrainpoolP384r1, BrainpoolP512r1 };

// A SEC 1 point exactly as in the BIT STRING, not validated when parsed.
template <Curve C>
struct Ec {
    ByteBuffer point;
    friend bool operator==(const Ec&, const Ec&) = default;
};

using EcP256 = Ec<Curve::P256>;
using EcP384 = Ec<Curve::P384>;
using EcP521 = Ec<Curve::P521>;
using BrainpoolP256r1 = Ec<Curve::BrainpoolP256r1>;
using BrainpoolP384r1 = Ec<Curve::BrainpoolP384r1>;
using BrainpoolP512r1 = Ec<Curve::BrainpoolP512r1>;

struct Ed25519 {
    ByteBuffer key;  // any length when parsed
    friend bool operator==(const Ed25519&, const Ed25519&) = default;
};

// A key this library cannot use; it fails only where it is used.
struct Unsupported {
    // "elliptic curve {}" or "public key algorithm {}"
    std::string description;
    ByteBuffer spki_der;
    friend bool operator==(const Unsupported&, const Unsupported&) = default;
};

}  // namespace key

using PublicKey =
    std::variant<key::Rsa, key::EcP256, key::EcP384, key::EcP521, key::BrainpoolP256r1,
                 key::BrainpoolP384r1, key::BrainpoolP512r1, key::Ed25519, key::Unsupported>;

inline constexpr std::string_view kRsaEncryptionOid = "1.2.840.113549.1.1.1";
inline constexpr std::string_view kEcPublicKeyOid = "1.2.840.10045.2.1";
inline constexpr std::string_view kEd25519Oid = "1.3.101.112";

// Reads a SubjectPublicKeyInfo element (strict). Unknown algorithms and
// curves give `Unsupported`, not an error.
SignResult<PublicKey> parse_subject_public_key_info(const DerElement& spki);

// The DER RSAPublicKey SEQUENCE of the two INTEGERs, written minimally.
ByteBuffer encode_rsa_public_key(const key::Rsa& rsa);

// DER SubjectPublicKeyInfo; `Unsupported` gives back its stored element.
ByteBuffer encode_subject_public_key_info(const PublicKey& key);

}  // namespace ts::sign

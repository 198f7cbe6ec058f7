#pragma once
// The signature scheme named by an X.509 AlgorithmIdentifier.
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "sign/der.hpp"
#include "sign/digest.hpp"

namespace ts::sign {

namespace scheme {

struct RsaPss {
    DigestAlgorithm hash = DigestAlgorithm::Sha1;
    DigestAlgorithm mgf1_hash = DigestAlgorithm::Sha1;
    std::uint64_t salt_length = 20;
    friend bool operator==(const RsaPss&, const RsaPss&) = default;
};

struct RsaPkcs1v15 {
    DigestAlgorithm hash = DigestAlgorithm::None;
    friend bool operator==(const RsaPkcs1v15&, const RsaPkcs1v15&) = default;
};

struct Ecdsa {
    DigestAlgorithm hash = DigestAlgorithm::None;
    friend bool operator==(const Ecdsa&, const Ecdsa&) = default;
};

struct Ed25519 {
    friend bool operator==(const Ed25519&, const Ed25519&) = default;
};

}  // namespace scheme

using SignatureAlgorithm =
    std::variant<scheme::RsaPss, scheme::RsaPkcs1v15, scheme::Ecdsa, scheme::Ed25519>;

// The hash a scheme names; `None` for Ed25519 and the bare key OIDs.
DigestAlgorithm signature_hash(const SignatureAlgorithm& algorithm);

enum class SchemeKind : std::uint8_t { RsaPkcs1v15, Ecdsa };

// One identifier with both a fixed scheme and a hash. Writers of new
// signatures look their identifier up here in the other direction.
struct SignatureOidRecord {
    SchemeKind kind;
    std::string_view oid;
    DigestAlgorithm hash;
};

std::span<const SignatureOidRecord> signature_oid_records();

inline constexpr std::string_view kRsaPssOid = "1.2.840.113549.1.1.10";
inline constexpr std::string_view kMgf1Oid = "1.2.840.113549.1.1.8";

SignResult<SignatureAlgorithm> parse_signature_algorithm(const DerElement& identifier);
// RSASSA-PSS-params; absent or not a SEQUENCE gives the defaults.
SignResult<scheme::RsaPss> parse_pss_params(const DerElement* parameters);
SignResult<DigestAlgorithm> parse_hash_algorithm(const DerElement& identifier);

}  // namespace ts::sign

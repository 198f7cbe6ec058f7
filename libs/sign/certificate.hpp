#pragma once
// X.509 v1 to v3 certificates: one strict parser for every certificate the
// program meets, lenient only inside extension values.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sign/der.hpp"
#include "sign/distinguished_name.hpp"
#include "sign/public_key.hpp"

namespace ts::sign {

// Plain data, deep-copied and compared field by field.
struct Certificate {
    ByteBuffer der;                  // the whole certificate as passed in
    ByteBuffer tbs_der;              // the complete tbsCertificate element
    ByteBuffer signature_algorithm;  // the complete outer AlgorithmIdentifier
    ByteBuffer signature_value;      // after the unused-bits octet
    ByteBuffer serial;               // INTEGER content octets as encoded
    std::uint64_t version = 0;       // 0 without the explicit field; 2 for v3
    DistinguishedName issuer;
    DistinguishedName subject;
    UtcDateTime not_before;
    UtcDateTime not_after;
    PublicKey public_key;
    bool is_ca = false;
    bool has_basic_constraints = false;  // seen, even when unreadable
    std::optional<std::uint32_t> path_len_constraint;
    // Bit n is RFC 5280's KeyUsage bit n (0 digitalSignature ... 8 decipherOnly).
    std::optional<std::uint16_t> key_usage;
    std::optional<ByteBuffer> subject_key_identifier;
    std::optional<ByteBuffer> authority_key_identifier;
    // Present and empty when the extension exists but cannot be read.
    std::optional<std::vector<std::string>> extended_key_usage;
    std::vector<std::string> ocsp_urls;
    std::vector<std::string> crl_urls;
    std::vector<std::string> unknown_critical_extensions;

    friend bool operator==(const Certificate&, const Certificate&) = default;
};

// KeyUsage bits.
namespace key_usage {
inline constexpr std::uint16_t kDigitalSignature = 1 << 0;
inline constexpr std::uint16_t kNonRepudiation = 1 << 1;
inline constexpr std::uint16_t kKeyEncipherment = 1 << 2;
inline constexpr std::uint16_t kDataEncipherment = 1 << 3;
inline constexpr std::uint16_t kKeyAgreement = 1 << 4;
inline constexpr std::uint16_t kKeyCertSign = 1 << 5;
inline constexpr std::uint16_t kCrlSign = 1 << 6;
inline constexpr std::uint16_t kEncipherOnly = 1 << 7;
inline constexpr std::uint16_t kDecipherOnly = 1 << 8;
}  // namespace key_usage

// Exactly one DER certificate; failures are `Malformed`, in the order of
// the structure (names, key, extension containers, signature, times).
SignResult<Certificate> parse_certificate(ByteView der);

// The value of the subjectPublicKey BIT STRING (what OCSP hashes for an
// issuer key); empty when it cannot be had.
ByteBuffer subject_public_key_bytes(const Certificate& certificate);

}  // namespace ts::sign

#pragma once
// Reading a CMS ContentInfo with SignedData (leniently: signing software
// often writes BER), finding its signer's certificate and checking the
// signer's signature value. Only the first SignerInfo is read.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/der.hpp"
#include "sign/digest.hpp"
#include "sign/signature_algorithm.hpp"
#include "sign/signature_value.hpp"

namespace ts::sign {

inline constexpr std::string_view kCmsBerNote =
    "The signature is BER-encoded (indefinite lengths) rather than DER; it was read leniently.";
inline constexpr std::string_view kCmsSegmentedContentNote =
    "The signed content is a constructed (segmented) OCTET STRING, as BER allows; it was read "
    "anyway.";
inline constexpr std::string_view kSha1Note =
    "This signature uses SHA-1, a weak hash algorithm: collisions in it have been demonstrated. "
    "It still validates because many documents signed years ago use it, but it should not be "
    "relied on.";
inline constexpr std::string_view kRipemd160Note =
    "This signature uses RIPEMD-160, a legacy 160-bit hash algorithm that is no longer "
    "recommended for signatures. It still validates, but it should not be relied on.";
inline constexpr std::string_view kDifferentHashNote =
    "The signature algorithm and the SignerInfo's digest algorithm name different hashes; the "
    "signature was made with the SignerInfo's.";

struct IssuerAndSerial {
    ByteBuffer issuer;  // the complete Name element
    ByteBuffer serial;  // INTEGER content bytes
    friend bool operator==(const IssuerAndSerial&, const IssuerAndSerial&) = default;
};

struct SubjectKeyId {
    ByteBuffer id;
    friend bool operator==(const SubjectKeyId&, const SubjectKeyId&) = default;
};

using SignerIdentifier = std::variant<IssuerAndSerial, SubjectKeyId>;

struct SignerInfo {
    SignatureAlgorithm signature_algorithm;
    ByteBuffer signature;
    SignerIdentifier signer_identifier;
    // Re-tagged as SET OF: the exact bytes the signature covers.
    std::optional<ByteBuffer> signed_attributes;
    std::optional<ByteBuffer> message_digest;
    std::optional<std::string> content_type;
    std::optional<UtcDateTime> signing_time;
    bool has_signing_certificate = false;
    std::optional<ByteBuffer> timestamp_token;
    bool has_timestamp_attribute = false;
    DigestAlgorithm digest_algorithm = DigestAlgorithm::None;
};

struct SignedData {
    SignerInfo signer;
    std::vector<Certificate> certificates;
    ReadingNotes notes;
    std::optional<ByteBuffer> content;
};

// Only the first element of `bytes` is read; anything may follow it.
SignResult<SignedData> parse_signed_data(ByteView bytes);
SignResult<SignerInfo> parse_signer_info(const DerElement& element);
const Certificate* find_signer_certificate(const SignedData& signed_data);
// `content_digest` is used only when there are no signed attributes.
SignResult<bool> verify_signer_signature(const SignerInfo& signer, const Certificate& certificate,
                                         ByteView content_digest, ReadingNotes& notes);
SignResult<bool> verify_signer_signature_quietly(const SignerInfo& signer,
                                                 const Certificate& certificate,
                                                 ByteView content_digest);

}  // namespace ts::sign

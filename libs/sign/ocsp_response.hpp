#pragma once
// Basic OCSP responses as a signed PDF keeps them in its security store, and
// what one says about a certificate at a moment. Nothing is ever fetched.
#include <optional>
#include <variant>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/digest.hpp"
#include "sign/revocation_status.hpp"

namespace ts::sign {

inline constexpr std::size_t kMaxOcspResponse = 2'097'152;

struct ResponderByName {
    ByteBuffer name_der;  // the Name element inside the [1] tag
    friend bool operator==(const ResponderByName&, const ResponderByName&) = default;
};
struct ResponderByKey {
    ByteBuffer key_hash;  // the KeyHash OCTET STRING's content
    friend bool operator==(const ResponderByKey&, const ResponderByKey&) = default;
};

struct SingleOcspResponse {
    enum class Status { Good, Revoked, Unknown };

    DigestAlgorithm hash_algorithm = DigestAlgorithm::None;
    ByteBuffer issuer_name_hash;
    ByteBuffer issuer_key_hash;
    ByteBuffer serial;  // one leading zero octet of a longer serial removed
    Status status = Status::Unknown;
    std::optional<UtcDateTime> revocation_time;  // set for `Revoked`
    UtcDateTime this_update;
    std::optional<UtcDateTime> next_update;
};

struct OcspResponse {
    std::variant<ResponderByName, ResponderByKey> responder_id;
    std::optional<Certificate> responder_certificate;
    ByteBuffer tbs_der;                  // the whole ResponseData the responder signed
    ByteBuffer signature_algorithm_der;  // the whole signatureAlgorithm element
    ByteBuffer signature;                // after the unused-bits octet
    std::vector<SingleOcspResponse> responses;
};

SignResult<OcspResponse> parse_ocsp_response(ByteView bytes);
// Never fails: a response that does not apply, cannot be verified or is out
// of date answers `Unknown`.
RevocationStatus ocsp_revocation_status(const OcspResponse& response,
                                        const Certificate& certificate, const Certificate& issuer,
                                        const UtcDateTime& moment);

}  // namespace ts::sign

#pragma once
// Certificate revocation lists as a signed PDF keeps them in its security
// store, and what one says about a certificate at a moment.
#include <optional>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/revocation_status.hpp"

namespace ts::sign {

inline constexpr std::size_t kMaxCrl = 2'097'152;

struct RevokedEntry {
    ByteBuffer serial;  // one leading zero octet of a longer serial removed
    UtcDateTime revocation_time;
};

struct CertificateRevocationList {
    ByteBuffer tbs_der;                  // the whole tbsCertList the issuer signed
    ByteBuffer signature_algorithm_der;  // the whole outer signatureAlgorithm
    ByteBuffer signature;                // after the unused-bits octet
    ByteBuffer issuer_der;               // the whole issuer Name
    std::vector<RevokedEntry> revoked;
    UtcDateTime this_update;
    std::optional<UtcDateTime> next_update;
};

SignResult<CertificateRevocationList> parse_crl(ByteView bytes);
// Never fails: a list from another issuer, with a bad signature or outside
// its window answers `Unknown`.
RevocationStatus crl_revocation_status(const CertificateRevocationList& crl,
                                       const Certificate& certificate, const Certificate& issuer,
                                       const UtcDateTime& moment);

}  // namespace ts::sign

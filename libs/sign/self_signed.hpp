#pragma once
// New self-signed digital IDs: the subject name from what the user typed,
// and the certificate signed with the new key.
#include <string_view>

#include "sign/certificate.hpp"
#include "sign/distinguished_name.hpp"
#include "sign/signing_key.hpp"

namespace ts::sign {

// The DER AlgorithmIdentifier of a signature by `key` with `digest`; RSA
// identifiers carry a NULL parameter, ECDSA ones none.
ByteBuffer signing_algorithm_identifier(const SigningKey& key, DigestAlgorithm digest);

// An Extension; FALSE for `critical` is never written.
ByteBuffer encode_extension(std::string_view oid, bool critical, ByteView value);

// C, O, OU, CN and E, each its own RDN in that order, from the trimmed texts;
// the country only when it is two bytes.
DistinguishedName build_subject_name(std::string_view common_name,
                                     std::string_view organizational_unit,
                                     std::string_view organization, std::string_view email,
                                     std::string_view country);

// Valid from `not_before` for `years` years; on 29 February into a year
// without one it ends on 28 February.
SignResult<Certificate> build_self_signed_certificate(const DistinguishedName& subject,
                                                      const SigningKey& key,
                                                      const UtcDateTime& not_before,
                                                      std::uint32_t years, ByteView serial);

}  // namespace ts::sign

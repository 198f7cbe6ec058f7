#pragma once
// Writing the detached CAdES signature that goes into a PDF's /Contents, and
// adding a timestamp token to one afterwards.
#include <string_view>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/digest.hpp"
#include "sign/signing_key.hpp"

namespace ts::sign {

// SEQUENCE { OID, SET OF { value } }.
ByteBuffer der_attribute(std::string_view oid, ByteView value);

// One signer whose signed attributes are contentType, messageDigest and
// signingCertificateV2 (no signing time: the PDF's /M carries it). The signer
// certificate comes first among the certificates, then the chain as given
// without copies of it. Fails only when the key does.
SignResult<ByteBuffer> build_signed_data(const SigningKey& key, const Certificate& signer,
                                         const std::vector<Certificate>& chain,
                                         DigestAlgorithm digest, ByteView content_digest);

// The ContentInfo again with the token as the first signer's only unsigned
// attribute; further signers are dropped.
SignResult<ByteBuffer> add_timestamp_token(ByteView content_info, ByteView token);

}  // namespace ts::sign

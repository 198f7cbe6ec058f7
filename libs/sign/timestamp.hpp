#pragma once
// RFC 3161 timestamp tokens: reading and verifying them, and the request and
// response of a time-stamping authority.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/digest.hpp"

namespace ts::sign {

inline constexpr std::size_t kMaxTimestampToken = 2'097'152;
inline constexpr std::size_t kMaxTimestampResponse = 4'194'304;

struct TimestampToken {
    ByteBuffer token;
    DigestAlgorithm imprint_algorithm = DigestAlgorithm::None;
    ByteBuffer imprint;
    std::string policy;
    ByteBuffer serial;  // one leading zero octet of a longer serial removed
    UtcDateTime gen_time;
};

struct TimestampRequest {
    DigestAlgorithm hash_algorithm = DigestAlgorithm::Sha256;
    ByteBuffer hashed_message;
    std::optional<std::string> policy;
    std::optional<std::uint64_t> nonce;
    bool cert_req = true;
};

// A time-stamping authority, asked once per signing.
class TimestampSource {
  public:
    virtual ~TimestampSource() = default;
    // The DER TimeStampResp for a DER TimeStampReq.
    virtual SignResult<ByteBuffer> request(ByteView request) const = 0;
};

SignResult<TimestampToken> verify_timestamp_token(ByteView token);
// Empty, or none, when the bytes are no CMS signature.
std::vector<Certificate> signature_certificates(ByteView cms);
std::optional<Certificate> signer_certificate(ByteView cms);
SignResult<TimestampRequest> message_imprint(DigestAlgorithm algorithm, ByteView digest);
SignResult<ByteBuffer> encode_timestamp_request(const TimestampRequest& request);
SignResult<TimestampToken> parse_timestamp_response(ByteView response,
                                                    const TimestampRequest& request);
SignResult<DigestAlgorithm> imprint_digest_algorithm(std::string_view oid);

}  // namespace ts::sign

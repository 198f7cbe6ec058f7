/*
 * Builds RFC 3161 requests and turns the answer of a time-stamping authority into a verified
 * TimestampToken. On the way out, message_imprint checks the digest and encode_timestamp_request
 * writes the request as DER. On the way back, parse_timestamp_response reads the status, has
 * verify_timestamp_token check the embedded token and compares its imprint with the same request.
 * A caller that uses verify_timestamp_token directly has to compare the imprint with its own data.
 * The functions share no state, and sending the request is left to a TimestampSource.
 */
#include "sign/timestamp.hpp"

#include <fmt/format.h>

#include "sign/cms_signed_data.hpp"
#include "sign/der_write.hpp"

namespace ts::sign {

namespace {

// The content type that marks CMS signed data as a timestamp token rather than a signature over
// other content.
constexpr std::string_view kTstInfoOid = "1.2.840.113549.1.9.16.1.4";

// Hashes empty input just to learn the output size, 32 bytes for SHA-256, so no table of lengths
// has to be kept in step with the algorithms.
std::size_t digest_length(DigestAlgorithm algorithm) {
    return compute_digest(algorithm, {ByteView{}}).size();
}

}  // namespace

SignResult<DigestAlgorithm> imprint_digest_algorithm(std::string_view oid) {
    const DigestAlgorithm algorithm = digest_algorithm_from_oid(oid);
    if (algorithm == DigestAlgorithm::None) {
        return std::unexpected(rfc3161_error("unsupported imprint digest algorithm"));
    }
    return algorithm;
}

// Reads the fields first and verifies afterwards. A failure at any step drops the half-filled
// result, so a returned token has passed both the digest and the signature check. The fields are
// found by position: 1 is the policy, 2 the imprint, 3 the serial number and 4 the generation
// time. Each size test has to stay ahead of the index it guards, and it also lets the error name
// the first field that is absent.
SignResult<TimestampToken> verify_timestamp_token(ByteView token) {
    if (token.empty() || token.size() > kMaxTimestampToken) {
        return std::unexpected(rfc3161_error("token is empty or exceeds the 2 MiB limit"));
    }
    SignResult<SignedData> cms = parse_signed_data(token);
    if (!cms) return std::unexpected(cms.error());
    if (cms->signer.content_type != kTstInfoOid) {
        return std::unexpected(rfc3161_error("token content is not TSTInfo"));
    }
    if (!cms->content) return std::unexpected(rfc3161_error("token has no TSTInfo content"));
    SignResult<DerElement> outer = read_der(*cms->content, false);
    if (!outer) return std::unexpected(outer.error());
    SignResult<DerElement> info = expect_tag(*outer, tag::kSequence, "TSTInfo");
    if (!info) return std::unexpected(info.error());
    SignResult<std::vector<DerElement>> parts = der_children(*info);
    if (!parts) return std::unexpected(parts.error());

    TimestampToken result;
    if (parts->size() < 2) return std::unexpected(rfc3161_error("TSTInfo has no policy"));
    SignResult<std::string> policy = read_oid((*parts)[1]);
    if (!policy) return std::unexpected(policy.error());
    result.policy = std::move(*policy);
    if (parts->size() == 2) return std::unexpected(rfc3161_error("TSTInfo has no message imprint"));
    SignResult<std::vector<DerElement>> imprint = der_children((*parts)[2]);
    if (!imprint) return std::unexpected(imprint.error());
    if (imprint->empty()) return std::unexpected(rfc3161_error("message imprint has no algorithm"));
    // The algorithm is itself a sequence with the identifier first; parameters after it, such as a
    // NULL, are accepted and not read.
    SignResult<std::vector<DerElement>> algorithm = der_children((*imprint)[0]);
    if (!algorithm) return std::unexpected(algorithm.error());
    if (algorithm->empty()) {
        return std::unexpected(rfc3161_error("message imprint has no digest algorithm"));
    }
    SignResult<std::string> algorithm_oid = read_oid((*algorithm)[0]);
    if (!algorithm_oid) return std::unexpected(algorithm_oid.error());
    SignResult<DigestAlgorithm> imprint_algorithm = imprint_digest_algorithm(*algorithm_oid);
    if (!imprint_algorithm) return std::unexpected(imprint_algorithm.error());
    result.imprint_algorithm = *imprint_algorithm;
    if (imprint->size() < 2) return std::unexpected(rfc3161_error("message imprint has no digest"));
    SignResult<DerElement> hashed =
        expect_tag((*imprint)[1], tag::kOctetString, "message imprint digest");
    if (!hashed) return std::unexpected(hashed.error());
    result.imprint.assign(hashed->content.begin(), hashed->content.end());
    if (parts->size() < 4) return std::unexpected(rfc3161_error("TSTInfo has no serial number"));
    ByteView serial = (*parts)[3].content;
    // DER puts a zero octet before a positive integer whose top bit is set. The content 00 8F 10
    // becomes 8F 10, while a lone 00 stays, so serial number zero does not turn into an empty
    // buffer.
    if (serial.size() > 1 && serial[0] == 0) serial = serial.subspan(1);
    result.serial.assign(serial.begin(), serial.end());
    if (parts->size() == 4) return std::unexpected(rfc3161_error("TSTInfo has no generation time"));
    SignResult<UtcDateTime> time = read_time((*parts)[4]);
    if (!time) return std::unexpected(time.error());
    result.gen_time = *time;

    // Ties the fields read above to the signer: the signed message digest has to equal the digest
    // of the content bytes. Without this test, a valid signature would say nothing about the
    // imprint and time taken from that content.
    if (cms->signer.message_digest !=
        compute_digest(cms->signer.digest_algorithm, {ByteView(*cms->content)})) {
        return std::unexpected(rfc3161_error("token signed message digest does not match TSTInfo"));
    }
    const Certificate* tsa = find_signer_certificate(*cms);
    if (!tsa) return std::unexpected(rfc3161_error("TSA certificate is missing"));
    // An error means the check could not be carried out, and false means it was carried out and
    // failed. Both reject the token, but with different messages.
    SignResult<bool> verified = verify_signer_signature_quietly(cms->signer, *tsa, {});
    if (!verified) return std::unexpected(verified.error());
    if (!*verified) return std::unexpected(rfc3161_error("TSA signature is invalid"));
    result.token.assign(token.begin(), token.end());
    return result;
}

// Only parses; no signature is checked, so the certificates are simply those the bytes carry.
std::vector<Certificate> signature_certificates(ByteView cms) {
    SignResult<SignedData> parsed = parse_signed_data(cms);
    if (!parsed) return {};
    return std::move(parsed->certificates);
}

std::optional<Certificate> signer_certificate(ByteView cms) {
    SignResult<SignedData> parsed = parse_signed_data(cms);
    if (!parsed) return std::nullopt;
    const Certificate* found = find_signer_certificate(*parsed);
    if (!found) return std::nullopt;
    // Returned as a copy, so the result does not depend on the parsed data, which ends with this
    // function.
    return *found;
}

SignResult<TimestampRequest> message_imprint(DigestAlgorithm algorithm, ByteView digest) {
    // None is ruled out first, so digest_length is asked only about a real algorithm. For SHA-256,
    // a digest of 20 bytes is refused and one of 32 passes.
    if (algorithm == DigestAlgorithm::None || digest.size() != digest_length(algorithm)) {
        return std::unexpected(
            SignError::malformed("RFC 3161 imprint length does not match its digest algorithm"));
    }
    // No policy and no nonce are requested, but the certificate is, because verify_timestamp_token
    // rejects a token in which it finds no signer certificate.
    return TimestampRequest{algorithm, ByteBuffer(digest.begin(), digest.end()), std::nullopt,
                            std::nullopt, true};
}

// The order of the parts is fixed by the standard: version 1, imprint, policy, nonce, certificate
// flag. Optional parts are left out entirely when unset, so a new field has to be inserted at its
// place and not just appended.
SignResult<ByteBuffer> encode_timestamp_request(const TimestampRequest& request) {
    std::vector<ByteBuffer> parts = {
        der_integer(ByteBuffer{1}),
        der_sequence({der_algorithm_identifier(digest_algorithm_oid(request.hash_algorithm)),
                      der_tlv(tag::kOctetString, request.hashed_message)}),
    };
    if (request.policy) {
        SignResult<ByteBuffer> policy = der_oid_checked(*request.policy);
        if (!policy) return std::unexpected(policy.error());
        parts.push_back(std::move(*policy));
    }
    if (request.nonce) {
        ByteBuffer magnitude;
        // Splits the nonce into eight octets, highest first; the cast keeps the low eight bits of
        // each shifted value. A nonce of 0x1234 gives six zero octets, then 12 and 34.
        for (int shift = 56; shift >= 0; shift -= 8) {
            magnitude.push_back(static_cast<std::uint8_t>(*request.nonce >> shift));
        }
        parts.push_back(der_integer(magnitude));
    }
    // DER writes true as FF and omits a field that has its default value, so a false flag adds
    // nothing.
    if (request.cert_req) parts.push_back(ByteBuffer{tag::kBoolean, 0x01, 0xFF});
    return der_sequence(parts);
}

SignResult<TimestampToken> parse_timestamp_response(ByteView response,
                                                    const TimestampRequest& request) {
    if (response.empty() || response.size() > kMaxTimestampResponse) {
        return std::unexpected(rfc3161_error("response is empty or exceeds the 4 MiB limit"));
    }
    SignResult<DerElement> outer = read_der(response, false);
    if (!outer) return std::unexpected(outer.error());
    SignResult<DerElement> sequence = expect_tag(*outer, tag::kSequence, "TimeStampResp");
    if (!sequence) return std::unexpected(sequence.error());
    SignResult<std::vector<DerElement>> parts = der_children(*sequence);
    if (!parts) return std::unexpected(parts.error());
    if (parts->empty()) return std::unexpected(rfc3161_error("missing status"));
    SignResult<std::vector<DerElement>> status_info = der_children((*parts)[0]);
    if (!status_info) return std::unexpected(status_info.error());
    if (status_info->empty()) return std::unexpected(rfc3161_error("missing status value"));
    SignResult<std::uint64_t> status = read_small_integer((*status_info)[0]);
    if (!status) return std::unexpected(status.error());
    // 0 is granted and 1 is granted with modifications; both go on to the token, and a higher
    // status ends here with its number in the message.
    if (*status > 1) {
        return std::unexpected(
            rfc3161_error(fmt::format("TSA rejected the request (status {})", *status)));
    }
    if (parts->size() < 2) {
        return std::unexpected(rfc3161_error("granted response has no time-stamp token"));
    }
    // Passes the whole element with its tag and length, since the token is parsed again as a DER
    // value of its own. The token's smaller 2 MiB limit applies there as well.
    SignResult<TimestampToken> token = verify_timestamp_token((*parts)[1].encoded);
    if (!token) return std::unexpected(token.error());
    // A token can be genuine and still belong to other data. Algorithm and digest both have to
    // equal those sent, so a valid token for another document is refused.
    if (token->imprint_algorithm != request.hash_algorithm ||
        token->imprint != request.hashed_message) {
        return std::unexpected(
            rfc3161_error("message imprint does not match the requested digest"));
    }
    return token;
}

}  // namespace ts::sign

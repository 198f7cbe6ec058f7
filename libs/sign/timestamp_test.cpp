/*
 * Exercises RFC 3161 time-stamping from the encoded request up to a signed PDF that carries a
 * token. The first tests build a request with message_imprint, encode it, have a local OpenSSL
 * authority answer it and parse the answer against the same request. Hand-built DER responses and
 * oversized buffers then pin the exact error texts for bad statuses and sizes. The last test runs
 * sign_pdf with a TimestampSource, digs the CMS out of the file's hex string and checks what the
 * embedded token covers.
 */
#include "sign/timestamp.hpp"

#include <gtest/gtest.h>

#include "sign/cms_signed_data.hpp"
#include "sign/der_write.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_identity.hpp"
#include "sign/test_pdf.hpp"
#include "sign/test_tsa.hpp"

namespace ts::sign {
namespace {

using testing::hex;
using testing::OpensslTsa;

// Ignores the request bytes and hands back the same stored response on each call, so a test can
// put chosen TSA answers into the signing path.
class FixedResponse : public TimestampSource {
  public:
    explicit FixedResponse(ByteBuffer response) : response_(std::move(response)) {}
    SignResult<ByteBuffer> request(ByteView) const override { return response_; }

  private:
    ByteBuffer response_;
};

TEST(Timestamp, RequestEncodingAndImprintLength) {
    // A SHA-256 digest is 32 bytes, so 20 bytes must be refused before a request exists.
    EXPECT_EQ(message_imprint(DigestAlgorithm::Sha256, ByteBuffer(20)).error(),
              SignError::malformed("RFC 3161 imprint length does not match its digest algorithm"));
    SignResult<TimestampRequest> request =
        message_imprint(DigestAlgorithm::Sha256, ByteBuffer(32, 0xAB));
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->policy);
    EXPECT_FALSE(request->nonce);
    EXPECT_TRUE(request->cert_req);
    SignResult<ByteBuffer> encoded = encode_timestamp_request(*request);
    ASSERT_TRUE(encoded);
    // The expected DER holds version 1, the imprint and certReq TRUE. The unset policy and nonce
    // leave no trace in the encoding, not even a NULL.
    const ByteBuffer expected =
        der_sequence({der_integer(hex("01")),
                      der_sequence({der_algorithm_identifier("2.16.840.1.101.3.4.2.1"),
                                    der_tlv(tag::kOctetString, ByteBuffer(32, 0xAB))}),
                      hex("01 01 FF")});
    EXPECT_EQ(*encoded, expected);
    // The content is shorter than 128 bytes, so the outer SEQUENCE header takes two bytes and the
    // version INTEGER starts at offset 2.
    EXPECT_EQ(std::vector<std::uint8_t>(encoded->begin() + 2, encoded->begin() + 5),
              hex("02 01 01"));

    TimestampRequest with_nonce = *request;
    // 0x80 has its top bit set, and a DER INTEGER is signed, so a zero byte must go in front: 02
    // 02 00 80 rather than 02 01 80, which would read as -128.
    with_nonce.nonce = 0x80;
    with_nonce.policy = "1.2.3";
    SignResult<ByteBuffer> full = encode_timestamp_request(with_nonce);
    ASSERT_TRUE(full);
    const ByteBuffer policy = der_oid("1.2.3");
    EXPECT_NE(std::search(full->begin(), full->end(), policy.begin(), policy.end()), full->end());
    const ByteBuffer nonce = hex("02 02 00 80");
    EXPECT_NE(std::search(full->begin(), full->end(), nonce.begin(), nonce.end()), full->end());
    with_nonce.policy = "not an oid";
    EXPECT_FALSE(encode_timestamp_request(with_nonce));
}

TEST(Timestamp, OpensslTsaTokensVerifyBothWays) {
    OpensslTsa tsa;
    const ByteBuffer digest = compute_digest(DigestAlgorithm::Sha256, {testing::bytes_of("x")});
    SignResult<TimestampRequest> request = message_imprint(DigestAlgorithm::Sha256, digest);
    ASSERT_TRUE(request);
    SignResult<ByteBuffer> response = tsa.request(*encode_timestamp_request(*request));
    ASSERT_TRUE(response) << response.error().message();
    // The response is also checked by an outside command, so the parser below is not the only
    // judge of what the authority produced.
    const testing::CommandResult checked = tsa.verify_last();
    EXPECT_EQ(checked.status, 0) << checked.output;

    SignResult<TimestampToken> token = parse_timestamp_response(*response, *request);
    ASSERT_TRUE(token) << token.error().message();
    EXPECT_EQ(token->imprint, digest);
    EXPECT_EQ(token->imprint_algorithm, DigestAlgorithm::Sha256);
    EXPECT_EQ(token->policy, "1.2.3.4.1");
    EXPECT_FALSE(token->serial.empty());
    EXPECT_GE(token->gen_time.year, 2024);
    // Here the token is checked on its own, without the request, and must yield the same imprint.
    SignResult<TimestampToken> again = verify_timestamp_token(token->token);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->imprint, digest);
    ASSERT_TRUE(signer_certificate(token->token));
    EXPECT_EQ(signer_certificate(token->token)->der,
              signature_certificates(token->token).at(0).der);
    // 30 00 is an empty SEQUENCE: listing certificates gives an empty list, while asking for the
    // signer's certificate is an error.
    EXPECT_TRUE(signature_certificates(hex("30 00")).empty());
    EXPECT_FALSE(signer_certificate(hex("30 00")));

    TimestampRequest other = *request;
    // One flipped bit in the request, with the response untouched, must fail on the comparison of
    // imprints and not on the token itself.
    other.hashed_message[0] ^= 1;
    EXPECT_EQ(parse_timestamp_response(*response, other).error(),
              rfc3161_error("message imprint does not match the requested digest"));

    // A flipped byte inside the TSTInfo breaks the signed digest.
    ByteBuffer damaged = token->token;
    // The requested digest appears verbatim as the imprint in the TSTInfo. Changing a byte there
    // keeps all DER lengths intact, so the token still parses and the failure comes from the
    // digest check.
    const auto at = std::search(damaged.begin(), damaged.end(), digest.begin(), digest.end());
    ASSERT_NE(at, damaged.end());
    *at ^= 1;
    EXPECT_EQ(verify_timestamp_token(damaged).error(),
              rfc3161_error("token signed message digest does not match TSTInfo"));
}

TEST(Timestamp, ResponseStatusAndSizes) {
    const TimestampRequest request = *message_imprint(DigestAlgorithm::Sha256, ByteBuffer(32));
    struct Case {
        ByteBuffer response;
        SignError error;
    };
    // From top to bottom: a refusal, a granting status without a token, a response without a
    // status, a status without its value, and sizes just outside both ends of the permitted range.
    const Case cases[] = {
        {der_sequence({der_sequence({der_integer(hex("02"))})}),
         rfc3161_error("TSA rejected the request (status 2)")},
        {der_sequence({der_sequence({der_integer(hex("01"))})}),
         rfc3161_error("granted response has no time-stamp token")},
        {der_sequence({}), rfc3161_error("missing status")},
        {der_sequence({der_sequence({})}), rfc3161_error("missing status value")},
        {ByteBuffer{}, rfc3161_error("response is empty or exceeds the 4 MiB limit")},
        {ByteBuffer(kMaxTimestampResponse + 1),
         rfc3161_error("response is empty or exceeds the 4 MiB limit")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_timestamp_response(c.response, request).error(), c.error);
    EXPECT_EQ(verify_timestamp_token(ByteBuffer(kMaxTimestampToken + 1)).error(),
              rfc3161_error("token is empty or exceeds the 2 MiB limit"));
    // At the limit the size passes and parsing fails on the content instead.
    EXPECT_NE(verify_timestamp_token(ByteBuffer(kMaxTimestampToken)).error(),
              rfc3161_error("token is empty or exceeds the 2 MiB limit"));
    // The string is a well-formed OID, so the error is about the algorithm and not about the
    // syntax.
    EXPECT_EQ(imprint_digest_algorithm("1.2.3").error(),
              rfc3161_error("unsupported imprint digest algorithm"));
}

TEST(Timestamp, SigningWithASourceEmbedsTheToken) {
    OpensslTsa tsa;
    const DigitalId id = testing::p256_identity();
    const cos::Document document =
        testing::load(testing::qpdf_made(testing::simple_pdf(false), ""));
    SignOptions options;
    options.date = "D:20260101000000Z";
    SignResult<cos::Bytes> signed_file = sign_pdf(document, id, options, &tsa);
    ASSERT_TRUE(signed_file) << signed_file.error().message();
    // Signing must ask the authority exactly once.
    EXPECT_EQ(tsa.calls(), 1);
    const std::string text(signed_file->begin(), signed_file->end());
    const std::size_t start = text.find("/Contents <");
    const std::size_t end = text.find('>', start);
    // The search text is 11 characters long, so this counts only the hex digits, two for each
    // reserved byte. With a 400-byte certificate the space is 8192 + 16384 + 400 = 24976 bytes, or
    // 49952 digits.
    EXPECT_EQ(end - start - 11, 2 * (8192 + 16384 + id.certificate.der.size()));
    ByteBuffer cms;
    // Decodes the whole reserved space, two digits at a time, so the parser also gets whatever
    // fills it after the CMS structure.
    for (std::size_t i = start + 11; i + 1 < end; i += 2) {
        cms.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    SignResult<SignedData> parsed = parse_signed_data(cms);
    ASSERT_TRUE(parsed) << parsed.error().message();
    ASSERT_TRUE(parsed->signer.timestamp_token);
    SignResult<TimestampToken> token = verify_timestamp_token(*parsed->signer.timestamp_token);
    ASSERT_TRUE(token) << token.error().message();
    // The token covers the signature value, not the document's digest, which shows that the
    // signature existed at the stamped time.
    EXPECT_EQ(token->imprint,
              compute_digest(DigestAlgorithm::Sha256, {ByteView(parsed->signer.signature)}));

    // When the authority refuses, sign_pdf must return that error and not a file signed without a
    // time-stamp.
    const FixedResponse rejected(der_sequence({der_sequence({der_integer(hex("02"))})}));
    EXPECT_EQ(sign_pdf(document, id, options, &rejected).error(),
              rfc3161_error("TSA rejected the request (status 2)"));
}

}  // namespace
}  // namespace ts::sign

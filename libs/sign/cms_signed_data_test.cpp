/*
 * Tests the CMS reader and the signature check from two sides. Signatures made by OpenSSL must
 * parse, verify and fail in step with OpenSSL's own verdict, and hand-built DER covers structures
 * that a normal signer would not write. Most tests create an OpenSslSigner, sign kContent, parse
 * the result and then alter either the bytes or the parsed structs. Signature checks are compared
 * with true or false directly, so an error result fails the expectation as well.
 */
#include "sign/cms_signed_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sign/der_write.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"
#include "sign/test_openssl_signer.hpp"

namespace ts::sign {
namespace {

using enum DigestAlgorithm;
using testing::content_info;
using testing::ed25519_cms;
using testing::hex;
using testing::OpenSslSigner;

const std::string kContent = "%PDF-1.7 the signed byte ranges";

// The signature value's position in the CMS bytes (it is stored contiguously).
std::size_t signature_offset(const ByteBuffer& cms, const ByteBuffer& signature) {
    const auto found = std::ranges::search(cms, signature);
    EXPECT_FALSE(found.empty());
    return static_cast<std::size_t>(found.begin() - cms.begin());
}

// `newkey` is used once, when the signer is created, and `options` on the sign call. `digest` is
// both the algorithm the parser must report and the one the test hashes the content with.
struct Row {
    const char* name;
    const char* newkey;
    const char* options;
    DigestAlgorithm digest;
};

// Rows without -md rely on SHA-256 being the default digest. The rows with -noattr exercise the
// path where the signature covers the content digest directly, once for RSA and once for an
// elliptic curve.
const Row kRows[] = {
    {"RSA-2048 detached", "-newkey rsa:2048", "", Sha256},
    {"RSA-2048 attached", "-newkey rsa:2048", "-nodetach", Sha256},
    {"RSA-2048 without attributes", "-newkey rsa:2048", "-noattr", Sha256},
    {"RSA PSS salt 32 MGF1 SHA-256", "-newkey rsa:2048",
     "-keyopt rsa_padding_mode:pss -keyopt rsa_pss_saltlen:32 -keyopt rsa_mgf1_md:sha256", Sha256},
    {"RSA SHA-1", "-newkey rsa:2048", "-md sha1", Sha1},
    {"RSA SHA-512", "-newkey rsa:2048", "-md sha512", Sha512},
    {"RSA SHA3-256", "-newkey rsa:2048", "-md sha3-256", Sha3_256},
    {"P-256", "-newkey ec -pkeyopt ec_paramgen_curve:P-256", "", Sha256},
    {"P-384 without attributes", "-newkey ec -pkeyopt ec_paramgen_curve:P-384",
     "-noattr -md sha384", Sha384},
    {"P-521", "-newkey ec -pkeyopt ec_paramgen_curve:P-521", "-md sha512", Sha512},
    {"brainpoolP256r1", "-newkey ec -pkeyopt ec_paramgen_curve:brainpoolP256r1", "", Sha256},
    {"brainpoolP384r1", "-newkey ec -pkeyopt ec_paramgen_curve:brainpoolP384r1", "-md sha384",
     Sha384},
    {"brainpoolP512r1", "-newkey ec -pkeyopt ec_paramgen_curve:brainpoolP512r1", "-md sha512",
     Sha512},
};

TEST(CmsSignedData, SignaturesMadeByOpenSslVerifyAsOpenSslDoes) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        OpenSslSigner signer(row.newkey, kContent);
        ASSERT_TRUE(signer.ok());
        const ByteBuffer cms = signer.sign(row.options);
        ASSERT_FALSE(cms.empty());
        auto parsed = parse_signed_data(cms);
        ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
        // This holds for the SHA-1 row too: parsing reports only BER forms, and the remark about a
        // weak hash comes from the verification step below.
        EXPECT_TRUE(parsed->notes.empty());
        EXPECT_EQ(parsed->signer.digest_algorithm, row.digest);
        // Attachment is derived from the options, so a row needs no separate field for it.
        const bool attached =
            std::string_view(row.options).find("-nodetach") != std::string_view::npos;
        EXPECT_EQ(parsed->content,
                  attached ? std::optional(testing::bytes_of(kContent)) : std::nullopt);
        const Certificate* certificate = find_signer_certificate(*parsed);
        ASSERT_NE(certificate, nullptr);

        const ByteBuffer digest = compute_digest(row.digest, {byte_view(kContent)});
        const SignerInfo& info = parsed->signer;
        // Without signed attributes there is no stored digest to compare; the digest passed to the
        // verification then carries the whole link to the content.
        if (info.signed_attributes) {
            EXPECT_EQ(info.message_digest, digest);
            EXPECT_EQ(info.content_type, "1.2.840.113549.1.7.1");
            EXPECT_TRUE(info.signing_time.has_value());
        }
        ReadingNotes notes;
        // When signed attributes exist the verification ignores `digest`, which is why
        // message_digest is compared separately above. Both checks together tie the signature to
        // the content.
        EXPECT_EQ(verify_signer_signature(info, *certificate, digest, notes), true);
        EXPECT_EQ(notes,
                  row.digest == Sha1 ? ReadingNotes{std::string(kSha1Note)} : ReadingNotes{});
        EXPECT_TRUE(signer.openssl_accepts(cms, kContent));

        // One changed byte of content: the attributes no longer name its
        // digest, or, without attributes, the value no longer verifies.
        std::string changed = kContent;
        // Index 3 is the F of %PDF, which becomes G.
        changed[3] ^= 0x01;
        const ByteBuffer changed_digest = compute_digest(row.digest, {byte_view(changed)});
        if (info.signed_attributes) {
            // The signature over the attributes would still verify here, so the changed content
            // shows only as a digest mismatch.
            EXPECT_NE(info.message_digest, changed_digest);
        } else {
            EXPECT_EQ(verify_signer_signature_quietly(info, *certificate, changed_digest), false);
        }
        EXPECT_FALSE(signer.openssl_accepts(cms, changed));

        // One changed byte of the signature value.
        ByteBuffer damaged = cms;
        // The second-to-last byte of the value is hit: for a 256-byte RSA signature, offset 254
        // within it. In an ECDSA value this lies inside the second integer, so the DER lengths
        // around it stay intact and the failure comes from the mathematics, not from parsing.
        damaged[signature_offset(cms, info.signature) + info.signature.size() - 2] ^= 0x01;
        auto reparsed = parse_signed_data(damaged);
        ASSERT_TRUE(reparsed.has_value());
        // The expected result is false, not an error: a well-formed signature that does not match
        // is an ordinary answer.
        EXPECT_EQ(verify_signer_signature_quietly(reparsed->signer, *certificate, digest), false);
        EXPECT_FALSE(signer.openssl_accepts(damaged, kContent));
    }
}

// Covers the notes that verification adds: one for a SignerInfo that names two different hashes,
// one for SHA-1, and that a repeated check does not add a note twice.
TEST(CmsSignedData, HashNotes) {
    OpenSslSigner signer("-newkey rsa:2048", kContent);
    ASSERT_TRUE(signer.ok());
    // openssl names rsaEncryption as the signature algorithm; naming
    // sha1WithRSAEncryption instead makes the SignerInfo disagree with itself.
    ByteBuffer cms = signer.sign("");
    const ByteBuffer rsa_encryption = hex("06 09 2a 86 48 86 f7 0d 01 01 01");
    // The certificate's public key carries the same identifier, so the last occurrence is the one
    // wanted: the signerInfos come after the certificates. Changing its final byte from 01 to 05
    // keeps the length, so no enclosing length needs an update.
    const auto last = std::ranges::find_end(cms, rsa_encryption);
    ASSERT_FALSE(last.empty());
    *(last.end() - 1) = 0x05;
    auto parsed = parse_signed_data(cms);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->signer.signature_algorithm, SignatureAlgorithm(scheme::RsaPkcs1v15{Sha1}));
    ReadingNotes notes;
    // The signature still verifies because the signature algorithm field is not part of the signed
    // attributes, and the hash used is the SignerInfo's SHA-256. The empty content digest is
    // enough since signed attributes are present.
    EXPECT_EQ(verify_signer_signature(parsed->signer, *find_signer_certificate(*parsed), {}, notes),
              true);
    EXPECT_EQ(notes, ReadingNotes{std::string(kDifferentHashNote)});

    const ByteBuffer sha1 = signer.sign("-md sha1");
    auto sha1_parsed = parse_signed_data(sha1);
    ASSERT_TRUE(sha1_parsed.has_value());
    // The same list is passed to both calls, so a note appended without looking for an existing
    // one would appear two times.
    ReadingNotes twice;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(verify_signer_signature(sha1_parsed->signer,
                                          *find_signer_certificate(*sha1_parsed), {}, twice),
                  true);
    }
    EXPECT_EQ(twice, ReadingNotes{std::string(kSha1Note)});
}

TEST(CmsSignedData, LenientFormsAndTrailingBytes) {
    OpenSslSigner signer("-newkey ec -pkeyopt ec_paramgen_curve:P-256", kContent);
    ASSERT_TRUE(signer.ok());
    const ByteBuffer cms = signer.sign("-nodetach");
    auto plain = parse_signed_data(cms);
    ASSERT_TRUE(plain.has_value());

    // Signatures are often stored in a reserved space filled up with zeros. The zeros follow the
    // complete outer element, so they must change neither the result nor the notes.
    ByteBuffer padded = cms;
    padded.resize(cms.size() + 8000, 0);
    auto with_padding = parse_signed_data(padded);
    ASSERT_TRUE(with_padding.has_value());
    EXPECT_EQ(with_padding->signer.signature, plain->signer.signature);
    EXPECT_EQ(with_padding->certificates, plain->certificates);
    EXPECT_TRUE(with_padding->notes.empty());

    // The outer ContentInfo with an indefinite length.
    auto outer = read_der(cms, false);
    ASSERT_TRUE(outer.has_value());
    // Tag 30 with length byte 80 opens a SEQUENCE of indefinite length. The original content is
    // reused unchanged, so the outer header and the end marker are the only differences from
    // `cms`.
    ByteBuffer ber{0x30, 0x80};
    ber.insert(ber.end(), outer->content.begin(), outer->content.end());
    // Two zero bytes are the end-of-contents marker that closes an indefinite length.
    ber.insert(ber.end(), {0x00, 0x00});
    auto lenient = parse_signed_data(ber);
    ASSERT_TRUE(lenient.has_value()) << lenient.error().message();
    EXPECT_EQ(lenient->notes, ReadingNotes{std::string(kCmsBerNote)});
    EXPECT_EQ(lenient->signer.signature, plain->signer.signature);
}

// Builds small messages from shared pieces, most of them wrong in one place, and expects the exact
// error of the step that should stop. The last case is valid and checks what the reader tolerates.
TEST(CmsSignedData, StructureErrors) {
    const ByteBuffer version = der_integer(hex("01"));
    const ByteBuffer digests = der_set_of({});
    // Holds the content type alone, as in a detached signature.
    const ByteBuffer detached = der_sequence({der_oid("1.2.840.113549.1.7.1")});
    const ByteBuffer sha256 = der_algorithm_identifier("2.16.840.1.101.3.4.2.1");
    // The context tag 80 marks a subject key identifier, in contrast to a SEQUENCE with issuer and
    // serial.
    const ByteBuffer sid = der_tlv(0x80, hex("01 02 03"));
    // Has no signed attributes, so the signature algorithm directly follows the digest algorithm.
    const ByteBuffer signer_info =
        der_sequence({version, sid, sha256, der_algorithm_identifier("1.2.840.10045.4.3.2"),
                      der_tlv(tag::kOctetString, hex("aa bb"))});
    // The content is split into two inner strings, 61 62 and 63, which the reader must join to
    // "abc".
    ByteBuffer segmented_content =
        der_sequence({der_oid("1.2.840.113549.1.7.1"),
                      der_tlv(0xA0, der_tlv(tag::kSegmentedOctetString, [] {
                                  ByteBuffer parts = der_tlv(tag::kOctetString, hex("61 62"));
                                  const ByteBuffer more = der_tlv(tag::kOctetString, hex("63"));
                                  parts.insert(parts.end(), more.begin(), more.end());
                                  return parts;
                              }()))});
    struct Case {
        const char* name;
        ByteBuffer cms;
        std::optional<SignError> error;
    };
    // "no signerInfos" and "no signer" differ in whether the final SET is absent or empty. The
    // first also shows that the empty digest SET is not mistaken for the signerInfos, since that
    // would give the second error.
    const Case cases[] = {
        {"id-data", content_info("1.2.840.113549.1.7.1", {version, digests, detached}),
         cms_error("not SignedData")},
        {"three children",
         der_sequence({der_oid("1.2.840.113549.1.7.2"), der_tlv(0xA0, der_sequence({})), version}),
         cms_error("ContentInfo")},
        {"no encapContentInfo", content_info("1.2.840.113549.1.7.2", {version, digests}),
         cms_error("encapContentInfo")},
        {"no signerInfos", content_info("1.2.840.113549.1.7.2", {version, digests, detached}),
         cms_error("no signerInfos")},
        {"no signer",
         content_info("1.2.840.113549.1.7.2", {version, digests, detached, der_set_of({})}),
         cms_error("no signer")},
        {"digest algorithm rsaEncryption",
         content_info("1.2.840.113549.1.7.2",
                      {version, digests, detached,
                       der_set_of({der_sequence({version, sid,
                                                 der_algorithm_identifier("1.2.840.113549.1.1.1"),
                                                 der_algorithm_identifier("1.2.840.10045.4.3.2"),
                                                 der_tlv(tag::kOctetString, hex("aa"))})})}),
         SignError::unsupported("digest 1.2.840.113549.1.1.1")},
        {"no signature",
         content_info(
             "1.2.840.113549.1.7.2",
             {version, digests, detached,
              der_set_of({der_sequence(
                  {version, sid, sha256, der_algorithm_identifier("1.2.840.10045.4.3.2")})})}),
         cms_error("signature")},
        {"two signers, segmented content",
         content_info("1.2.840.113549.1.7.2", {version, digests, segmented_content,
                                               der_tlv(tag::kSet,
                                                       [&] {
                                                           // Two SignerInfos in this order (a SET
                                                           // OF writer would sort them).
                                                           ByteBuffer both = signer_info;
                                                           // This SignerInfo has only a version and would fail
                                                           // with a "sid" error if it were parsed, so success
                                                           // proves that the reader stops after the first one.
                                                           const ByteBuffer second =
                                                               der_sequence({version});
                                                           both.insert(both.end(), second.begin(),
                                                                       second.end());
                                                           return both;
                                                       }())}),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = parse_signed_data(c.cms);
        if (c.error) {
            ASSERT_FALSE(parsed.has_value());
            // The whole error is compared, so failing at a different step does not pass.
            EXPECT_EQ(parsed.error(), *c.error);
        } else {
            ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
            EXPECT_EQ(parsed->content, testing::bytes_of("abc"));
            EXPECT_EQ(parsed->notes, ReadingNotes{std::string(kCmsSegmentedContentNote)});
            EXPECT_EQ(parsed->signer.signer_identifier,
                      SignerIdentifier(SubjectKeyId{hex("01 02 03")}));
            EXPECT_EQ(parsed->signer.signature, hex("aa bb"));
        }
    }
}

TEST(CmsSignedData, EveryTruncationIsAClearError) {
    OpenSslSigner signer("-newkey ec -pkeyopt ec_paramgen_curve:P-256", kContent);
    ASSERT_TRUE(signer.ok());
    const ByteBuffer cms = signer.sign("-nodetach");
    // Establishes that the full message parses, so that each failure in the loop comes from the
    // missing bytes.
    ASSERT_TRUE(parse_signed_data(cms).has_value());
    // Runs from the empty input up to one byte short. The definite outer length then promises more
    // bytes than remain, which must give an error wherever the cut falls.
    for (std::size_t length = 0; length < cms.size(); ++length) {
        auto parsed = parse_signed_data(ByteView(cms).first(length));
        EXPECT_FALSE(parsed.has_value()) << length;
    }
}

// First lets OpenSSL write both kinds of signer identifier, then edits one parsed result to test
// the matching rules without making new signatures.
TEST(CmsSignedData, SignerCertificateBySerialOrKeyIdentifier) {
    OpenSslSigner signer("-newkey ec -pkeyopt ec_paramgen_curve:P-256", kContent);
    ASSERT_TRUE(signer.ok());
    auto by_serial = parse_signed_data(signer.sign(""));
    auto by_key_id = parse_signed_data(signer.sign("-keyid"));
    ASSERT_TRUE(by_serial.has_value());
    ASSERT_TRUE(by_key_id.has_value());
    EXPECT_TRUE(std::holds_alternative<SubjectKeyId>(by_key_id->signer.signer_identifier));
    EXPECT_NE(find_signer_certificate(*by_key_id), nullptr);

    // `certificate` and `sid` are references into `data`, so each edit below is seen by the next
    // lookup, and the returned pointer can be compared with &certificate.
    SignedData data = std::move(*by_serial);
    Certificate& certificate = data.certificates.at(0);
    auto& sid = std::get<IssuerAndSerial>(data.signer.signer_identifier);
    // The extra zero is placed first on the signer's side and then on the certificate's, since
    // either writer may have added or dropped it.
    sid.serial = hex("00 8f 12");
    certificate.serial = hex("8f 12");
    EXPECT_EQ(find_signer_certificate(data), &certificate);
    sid.serial = hex("8f 12");
    certificate.serial = hex("00 8f 12");
    EXPECT_EQ(find_signer_certificate(data), &certificate);
    // An empty serial is not zero: the lone 00 is not stripped, so the two differ until both are
    // empty.
    sid.serial = {};
    certificate.serial = hex("00");
    EXPECT_EQ(find_signer_certificate(data), nullptr);
    certificate.serial = {};
    EXPECT_EQ(find_signer_certificate(data), &certificate);
    // The serials agree again, so the altered last byte of the issuer is the only reason left for
    // finding nothing.
    sid.serial = hex("8f 12");
    certificate.issuer.der.back() ^= 0x01;
    certificate.serial = hex("8f 12");
    EXPECT_EQ(find_signer_certificate(data), nullptr);
}

// Follows one Ed25519 signer through signed attributes of definite and indefinite length, an
// unsigned timestamp, and a signature without attributes, which is refused.
TEST(CmsSignedData, Ed25519SignsTheSignedAttributes) {
    OpenSslSigner signer("-newkey ed25519", kContent);
    ASSERT_TRUE(signer.ok());
    const ByteBuffer cms = ed25519_cms(signer, kContent, true);
    auto parsed = parse_signed_data(cms);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
    const Certificate* certificate = find_signer_certificate(*parsed);
    ASSERT_NE(certificate, nullptr);
    EXPECT_EQ(parsed->signer.signature_algorithm, SignatureAlgorithm(scheme::Ed25519{}));
    EXPECT_EQ(parsed->signer.message_digest, compute_digest(Sha512, {byte_view(kContent)}));
    ReadingNotes notes;
    // No content digest is needed, because the signature covers the attributes and the message
    // digest was checked just above.
    EXPECT_EQ(verify_signer_signature(parsed->signer, *certificate, {}, notes), true);
    EXPECT_TRUE(notes.empty());
    SignerInfo damaged = parsed->signer;
    damaged.signature[10] ^= 0x01;
    EXPECT_EQ(verify_signer_signature_quietly(damaged, *certificate, {}), false);

    // Signed attributes with an indefinite length are verified as written
    // anew with a definite one; an unsigned timestamp token is kept whole.
    const ByteBuffer token =
        der_sequence({der_oid("1.2.840.113549.1.7.2"), der_integer(hex("07"))});
    const ByteBuffer timestamp_attribute =
        der_sequence({der_oid("1.2.840.113549.1.9.16.2.14"), der_set_of({token})});
    auto ber = parse_signed_data(ed25519_cms(signer, kContent, true, true, timestamp_attribute));
    ASSERT_TRUE(ber.has_value()) << ber.error().message();
    // Equal bytes show that rewriting the indefinite form gives the same SET as changing the tag
    // of the definite form, which the signature check depends on.
    EXPECT_EQ(ber->signer.signed_attributes, parsed->signer.signed_attributes);
    EXPECT_EQ(verify_signer_signature_quietly(ber->signer, *certificate, {}), true);
    EXPECT_TRUE(ber->notes.empty());  // only the outermost length earns the note
    EXPECT_TRUE(ber->signer.has_timestamp_attribute);
    EXPECT_EQ(ber->signer.timestamp_token, token);
    EXPECT_FALSE(parsed->signer.has_timestamp_attribute);

    auto without = parse_signed_data(ed25519_cms(signer, kContent, false));
    ASSERT_TRUE(without.has_value());
    // Without attributes the answer is an unsupported error rather than false, so callers can tell
    // "not checkable" from "does not match".
    EXPECT_EQ(verify_signer_signature_quietly(without->signer, *certificate, {}).error(),
              SignError::unsupported("Ed25519 signature without signed attributes"));
}

}  // namespace
}  // namespace ts::sign

/*
 * Checks the CMS builder from three sides: its DER split into fields and compared with literal
 * bytes, the library's own parser, and the openssl command line. The timestamp tests then compare
 * a signature field by field before and after stamping, and match each refusal with its exact
 * error. The layout helper does the splitting for both kinds of test, so the field indexes used
 * throughout are positions in its two lists.
 */
#include "sign/cms_build.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sign/cms_signed_data.hpp"
#include "sign/der_write.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_identity.hpp"

namespace ts::sign {
namespace {

using testing::bytes_of;
using testing::hex;

// Takes one complete element, header included, and returns what is directly inside it. EXPECT is
// used since the ASSERT macros return void and cannot stand in a function with a result.
std::vector<DerElement> children(ByteView bytes) {
    SignResult<DerElement> element = read_der(bytes, false);
    EXPECT_TRUE(element);
    SignResult<std::vector<DerElement>> parts = der_children(*element);
    EXPECT_TRUE(parts);
    return *parts;
}

// The SignedData's children and the first SignerInfo's children.
struct Layout {
    // As built here: version, digest algorithms, content type, certificates, signer infos.
    std::vector<DerElement> signed_data;
    // Index 3 holds the signed attributes, 4 the signature algorithm, 5 the signature value; a
    // timestamp adds index 6.
    std::vector<DerElement> signer_info;
};

// The second child of the ContentInfo is the [0] wrapper, whose content is the whole SignedData
// element, hence content there and encoded further down. The signer infos are taken as the last
// child.
Layout layout(const ByteBuffer& cms) {
    Layout out;
    const std::vector<DerElement> info = children(cms);
    out.signed_data = children(info.at(1).content);
    const std::vector<DerElement> signers = children(out.signed_data.back().encoded);
    out.signer_info = children(signers.at(0).encoded);
    return out;
}

ByteBuffer as_bytes(ByteView view) { return ByteBuffer(view.begin(), view.end()); }

// The expected OIDs are spelled out instead of taken from the constants the builder uses, so a
// wrong constant would fail here.
TEST(BuildSignedData, RsaSha256LayoutAndOwnReader) {
    const DigitalId id = testing::rsa_identity();
    const ByteBuffer content = bytes_of("the signed byte ranges");
    const ByteBuffer digest = compute_digest(DigestAlgorithm::Sha256, {ByteView(content)});
    SignResult<ByteBuffer> cms =
        build_signed_data(id.key, id.certificate, {}, DigestAlgorithm::Sha256, digest);
    ASSERT_TRUE(cms) << cms.error().message();

    const Layout parts = layout(*cms);
    ASSERT_EQ(parts.signed_data.size(), 5u);
    EXPECT_EQ(as_bytes(parts.signed_data[1].encoded),
              der_set_of({der_algorithm_identifier("2.16.840.1.101.3.4.2.1")}));
    // The SEQUENCE is 0x0B = 11 bytes long: two of OID header and nine of OID. That leaves no room
    // for content, which is what makes the signature detached.
    EXPECT_EQ(as_bytes(parts.signed_data[2].encoded),
              hex("30 0B 06 09 2A 86 48 86 F7 0D 01 07 01"));
    // The RSA identifier carries an explicit NULL (05 00), whereas the digest identifier above has
    // no parameters at all.
    EXPECT_EQ(as_bytes(parts.signer_info.at(4).encoded),
              der_algorithm_identifier("1.2.840.113549.1.1.11", hex("05 00")));

    SignResult<SignedData> parsed = parse_signed_data(*cms);
    ASSERT_TRUE(parsed) << parsed.error().message();
    EXPECT_TRUE(parsed->notes.empty());
    EXPECT_EQ(parsed->signer.message_digest, digest);
    EXPECT_EQ(parsed->signer.content_type, "1.2.840.113549.1.7.1");
    EXPECT_TRUE(parsed->signer.has_signing_certificate);
    EXPECT_FALSE(parsed->signer.signing_time);
    EXPECT_FALSE(parsed->content);
    EXPECT_EQ(parsed->signer.signer_identifier,
              SignerIdentifier(IssuerAndSerial{id.certificate.issuer.der, id.certificate.serial}));
    const Certificate* signer = find_signer_certificate(*parsed);
    ASSERT_NE(signer, nullptr);
    EXPECT_EQ(signer->der, id.certificate.der);
    // Two checks follow because the result has two levels: whether the verification could be
    // carried out, and what it found.
    SignResult<bool> verified = verify_signer_signature_quietly(parsed->signer, *signer, digest);
    ASSERT_TRUE(verified);
    EXPECT_TRUE(*verified);

    // The signature covers the attributes re-tagged as SET.
    ByteBuffer retagged = as_bytes(parts.signer_info[3].encoded);
    retagged[0] = 0x31;
    EXPECT_EQ(parsed->signer.signed_attributes, retagged);
}

// An independent reader has to accept each pairing of key and digest, P-384 with SHA-384 included.
TEST(BuildSignedData, OpensslVerifiesRsaAndEcSignatures) {
    const ByteBuffer content = bytes_of("%PDF-1.7 pretend ranges\n");
    struct Case {
        DigitalId id;
        DigestAlgorithm digest;
    };
    const Case cases[] = {{testing::rsa_identity(), DigestAlgorithm::Sha256},
                          {testing::p256_identity(), DigestAlgorithm::Sha256},
                          {testing::p384_identity(), DigestAlgorithm::Sha384}};
    for (const Case& c : cases) {
        SignResult<ByteBuffer> cms =
            build_signed_data(c.id.key, c.id.certificate, {}, c.digest,
                              compute_digest(c.digest, {ByteView(content)}));
        ASSERT_TRUE(cms);
        testing::ScratchDir dir;
        testing::write_file_bytes(dir.file("sig.der"), *cms);
        testing::write_file_bytes(dir.file("content"), content);
        // The content is passed separately because the signature does not contain it. With -binary
        // openssl leaves the line end in it untranslated, and -noverify skips the check of the
        // signer's certificate, so the outcome rests on the signature and the digest. Error output
        // is merged in to show up in a failure message.
        const testing::CommandResult result = testing::run_command(
            "openssl cms -verify -binary -noverify -inform DER -in " + dir.file("sig.der") +
            " -content " + dir.file("content") + " -out /dev/null 2>&1");
        EXPECT_EQ(result.status, 0) << result.output;
    }
}

// The chain holds the signer once and another certificate twice. The signer moves to the front
// without a second copy, while the repeated other certificate stays repeated: three in all.
TEST(BuildSignedData, SignerFirstAndNotRepeated) {
    const DigitalId id = testing::p256_identity();
    const DigitalId other = testing::p256_identity("Other");
    const ByteBuffer digest(32, 0x5A);
    SignResult<ByteBuffer> cms = build_signed_data(
        id.key, id.certificate, {other.certificate, id.certificate, other.certificate},
        DigestAlgorithm::Sha256, digest);
    ASSERT_TRUE(cms);
    SignResult<SignedData> parsed = parse_signed_data(*cms);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->certificates.size(), 3u);
    EXPECT_EQ(parsed->certificates[0].der, id.certificate.der);
    EXPECT_EQ(parsed->certificates[1].der, other.certificate.der);
    EXPECT_EQ(parsed->certificates[2].der, other.certificate.der);
}

TEST(AddTimestampToken, AppendsOneUnsignedAttribute) {
    const DigitalId id = testing::p256_identity();
    SignResult<ByteBuffer> cms =
        build_signed_data(id.key, id.certificate, {}, DigestAlgorithm::Sha256, ByteBuffer(32, 1));
    ASSERT_TRUE(cms);
    // The token is inserted without being read, so any DER element serves: here a SEQUENCE of an
    // OID and the INTEGER 7.
    const ByteBuffer token = der_sequence({der_oid("1.2.3"), der_integer(hex("07"))});
    SignResult<ByteBuffer> stamped = add_timestamp_token(*cms, token);
    ASSERT_TRUE(stamped) << stamped.error().message();

    const Layout before = layout(*cms);
    const Layout after = layout(*stamped);
    ASSERT_EQ(after.signer_info.size(), 7u);
    // The six original fields must come through byte for byte, or the signature over the
    // attributes would no longer verify.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(as_bytes(after.signer_info[i].encoded), as_bytes(before.signer_info[i].encoded));
    }
    EXPECT_EQ(as_bytes(after.signer_info[6].encoded),
              der_tlv(0xA1, der_attribute("1.2.840.113549.1.9.16.2.14", token)));
    SignResult<SignedData> parsed = parse_signed_data(*stamped);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->signer.timestamp_token, token);
}

TEST(AddTimestampToken, RefusesWhatIsNoSuchSignature) {
    // Well formed down to the SignerInfo, which has five fields because the signed attributes are
    // absent. The empty SET before it also shows that the last SET is the one used: taking the
    // first would report "no signer" instead.
    const ByteBuffer no_attributes = der_sequence({
        der_oid("1.2.840.113549.1.7.2"),
        der_tlv(0xA0, der_sequence({der_integer(hex("01")), der_set_of({}),
                                    der_sequence({der_oid("1.2.840.113549.1.7.1")}),
                                    der_set_of({der_sequence(
                                        {der_integer(hex("01")), der_sequence({}), der_sequence({}),
                                         der_sequence({}), der_tlv(0x04, hex("00"))})})})),
    });
    const ByteBuffer token = hex("30 00");
    struct Case {
        ByteBuffer input;
        std::string text;
    };
    // Each input passes the checks that come before the one it is meant to fail. The lone OID is
    // refused for its count of children before its type is read; 30 03 02 01 01 is a SignedData
    // with just an INTEGER and no SET; 30 02 31 00 has a SET, but an empty one.
    const Case cases[] = {
        {no_attributes, "CMS: malformed signerInfo"},
        {der_sequence({der_oid("1.2.840.113549.1.7.1"), der_tlv(0xA0, hex("30 00"))}),
         "CMS: not SignedData"},
        {der_sequence({der_oid("1.2.840.113549.1.7.2")}), "CMS: ContentInfo"},
        {der_sequence({der_oid("1.2.840.113549.1.7.2"), der_tlv(0xA0, hex("30 03 02 01 01"))}),
         "CMS: no signerInfos"},
        {der_sequence({der_oid("1.2.840.113549.1.7.2"), der_tlv(0xA0, hex("30 02 31 00"))}),
         "CMS: no signer"},
    };
    for (const Case& c : cases) {
        SignResult<ByteBuffer> result = add_timestamp_token(c.input, token);
        ASSERT_FALSE(result);
        // Drops the five characters "CMS: ", since cms_error is given the text without that
        // prefix.
        EXPECT_EQ(result.error(), cms_error(c.text.substr(5)));
    }
}

}  // namespace
}  // namespace ts::sign

/*
 * Checks the builders of self-signed IDs from the smallest part up: names, algorithm identifiers,
 * extensions, then whole certificates. Small parts are compared with exact DER bytes or read back
 * through the parser. Whole certificates are made with fresh RSA and EC keys, inspected field by
 * field and then given to the openssl command, which has to be available. Two dates cover a
 * validity that starts on 29 February.
 */
#include "sign/self_signed.hpp"

#include <gtest/gtest.h>

#include "sign/certificate_chain.hpp"
#include "sign/certificate_texts.hpp"
#include "sign/der_write.hpp"
#include "sign/private_key.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using testing::hex;

// Each name is checked twice, as the attribute list the builder returns and as the list parsed
// back from its DER, so the two cannot drift apart.
TEST(BuildSubjectName, TrimsOrdersAndSkips) {
    // The inputs follow the parameter order of `build_subject_name`, while the expected attributes
    // follow the order of encoding, country first and e-mail last.
    struct Case {
        std::string cn, ou, o, email, country;
        std::vector<NameAttribute> attributes;
    };
    // " de " is trimmed to two bytes and becomes DE, whereas "Netherlands" is too long and
    // disappears without an error. Blank organization texts give no attribute either.
    const Case cases[] = {
        {"  Ann Lee ", "", "   ", "", " de ", {{"2.5.4.6", "DE"}, {"2.5.4.3", "Ann Lee"}}},
        {"Ann",
         "",
         "",
         "ann@example.org",
         "Netherlands",
         {{"2.5.4.3", "Ann"}, {"1.2.840.113549.1.9.1", "ann@example.org"}}},
        {"Ann",
         "Unit",
         "Org",
         "a@b",
         "nl",
         {{"2.5.4.6", "NL"},
          {"2.5.4.10", "Org"},
          {"2.5.4.11", "Unit"},
          {"2.5.4.3", "Ann"},
          {"1.2.840.113549.1.9.1", "a@b"}}},
        {"", "", "", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cn);
        DistinguishedName name = build_subject_name(c.cn, c.ou, c.o, c.email, c.country);
        EXPECT_EQ(name.attributes, c.attributes);
        // The encoding reads back as the same attributes, one RDN each.
        auto element = read_der(name.der, false);
        ASSERT_TRUE(element.has_value());
        auto parsed = parse_distinguished_name(*element);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->attributes, c.attributes);
        // Counts the outer elements, because several attributes packed into one RDN could still
        // parse to the same list.
        EXPECT_EQ(der_children(*element)->size(), c.attributes.size());
    }
    EXPECT_EQ(build_subject_name("", "", "", "", "").der, hex("30 00"));
    // Country is a PrintableString, e-mail an IA5String.
    EXPECT_EQ(build_subject_name("", "", "", "", "de").der,
              hex("30 0d 31 0b 30 09 06 03 55 04 06 13 02 44 45"));
}

// Expected identifiers come from the records, except for ECDSA with SHA-512/256: it has no
// identifier of its own, so the one for SHA-256 is expected.
TEST(SigningAlgorithmIdentifier, RsaCarriesNullEcdsaNone) {
    auto rsa = generate_rsa_key(2048);
    auto ec = generate_ec_key();
    ASSERT_TRUE(rsa.has_value());
    ASSERT_TRUE(ec.has_value());
    EXPECT_EQ(signing_algorithm_identifier(*rsa, DigestAlgorithm::Sha256),
              der_algorithm_identifier("1.2.840.113549.1.1.11", ByteView(hex("05 00"))));
    EXPECT_EQ(signing_algorithm_identifier(*rsa, DigestAlgorithm::Ripemd160),
              der_algorithm_identifier("1.3.36.3.3.1.2", ByteView(hex("05 00"))));
    EXPECT_EQ(signing_algorithm_identifier(*ec, DigestAlgorithm::Sha384),
              der_algorithm_identifier("1.2.840.10045.4.3.3"));
    EXPECT_EQ(signing_algorithm_identifier(*ec, DigestAlgorithm::Sha512_256),
              der_algorithm_identifier("1.2.840.10045.4.3.2"));
    EXPECT_EQ(signing_algorithm_identifier(*ec, DigestAlgorithm::Ripemd160),
              der_algorithm_identifier("0.4.0.127.0.7.1.1.4.1.6"));
}

// The lengths show the difference: 0E with the three bytes 01 01 FF, 0B without them.
TEST(EncodeExtension, CriticalOnlyWhenTrue) {
    // keyUsage with digitalSignature: critical TRUE written, FALSE left out.
    EXPECT_EQ(encode_extension("2.5.29.15", true, hex("03 02 07 80")),
              hex("30 0e 06 03 55 1d 0f 01 01 ff 04 04 03 02 07 80"));
    EXPECT_EQ(encode_extension("2.5.29.15", false, hex("03 02 07 80")),
              hex("30 0b 06 03 55 1d 0f 04 04 03 02 07 80"));
}

TEST(BuildSelfSignedCertificate, NewIdsPassOurChecksAndOpenssl) {
    const DistinguishedName subject = build_subject_name("Ann Lee", "", "Example", "", "NL");
    // Holds the key as a result, so a failed generation shows up as a failed assertion in that
    // row's trace.
    struct Case {
        SignResult<SigningKey> key;
        std::string_view algorithm_text;
    };
    Case cases[] = {{generate_rsa_key(2048), "sha256WithRSAEncryption"},
                    {generate_ec_key(), "ecdsa-with-SHA256"}};
    // The file names are the same for both keys, so the second row overwrites the first row's
    // files once those have been checked.
    testing::ScratchDir dir;
    for (Case& c : cases) {
        SCOPED_TRACE(c.algorithm_text);
        ASSERT_TRUE(c.key.has_value());
        // The serial begins with 80, which as a plain INTEGER would be negative; the certificate
        // is expected to carry a 00 in front.
        auto certificate = build_self_signed_certificate(
            subject, *c.key, UtcDateTime{2024, 2, 29, 12, 0, 0}, 5, hex("80 01 02 03"));
        ASSERT_TRUE(certificate.has_value()) << certificate.error().message();
        EXPECT_EQ(certificate->version, 2u);
        EXPECT_EQ(certificate->serial, hex("00 80 01 02 03"));
        // Both flags of the C0 octet, and no others.
        EXPECT_EQ(certificate->key_usage,
                  std::optional<std::uint16_t>(key_usage::kDigitalSignature |
                                               key_usage::kNonRepudiation));
        EXPECT_EQ(certificate->extended_key_usage,
                  (std::vector<std::string>{"1.3.6.1.5.5.7.3.4", "1.2.840.113583.1.1.5"}));
        ASSERT_TRUE(certificate->subject_key_identifier.has_value());
        EXPECT_EQ(certificate->subject_key_identifier->size(), 20u);
        EXPECT_FALSE(certificate->has_basic_constraints);
        EXPECT_FALSE(certificate->is_ca);
        EXPECT_EQ(certificate->issuer.der, certificate->subject.der);
        EXPECT_EQ(certificate->public_key, c.key->public_key);
        // 2029 has no 29 February.
        EXPECT_EQ(certificate->not_after, (UtcDateTime{2029, 2, 28, 12, 0, 0}));
        // The certificate serves as its own issuer, so this checks the signature against the key
        // inside it.
        EXPECT_TRUE(certificate_signed_by(*certificate, *certificate));

        const std::string pem = dir.file("id.pem");
        testing::write_file_bytes(dir.file("id.der"), certificate->der);
        // The later commands read PEM, so the DER file is converted first.
        testing::run_command("openssl x509 -inform DER -in " + dir.file("id.der") + " -out " + pem);
        auto text = testing::run_command("openssl x509 -noout -text -in " + pem);
        EXPECT_NE(text.output.find(std::string(c.algorithm_text)), std::string::npos);
        EXPECT_NE(text.output.find("Digital Signature, Non Repudiation"), std::string::npos);
        EXPECT_NE(text.output.find("E-mail Protection, 1.2.840.113583.1.1.5"), std::string::npos);
        EXPECT_NE(text.output.find("Not After : Feb 28 12:00:00 2029 GMT"), std::string::npos)
            << text.output;
        // Fixes the time of the check at 1 July 2024, 12:00 UTC, inside the validity period, so
        // the result does not depend on the clock. The same file is both the trusted certificate
        // and the one to verify.
        auto verified = testing::run_command("openssl verify -attime 1719835200 -CAfile " + pem +
                                             " " + pem + " 2>&1");
        EXPECT_EQ(verified.status, 0) << verified.output;
    }
}

// 2024 + 4 = 2028 is a leap year, so the end stays on 29 February.
TEST(BuildSelfSignedCertificate, LeapYearEndKeepsTheDay) {
    auto key = generate_ec_key();
    ASSERT_TRUE(key.has_value());
    auto certificate =
        build_self_signed_certificate(build_subject_name("A", "", "", "", ""), *key,
                                      UtcDateTime{2024, 2, 29, 0, 0, 0}, 4, hex("00 01"));
    ASSERT_TRUE(certificate.has_value());
    EXPECT_EQ(certificate->not_after, (UtcDateTime{2028, 2, 29, 0, 0, 0}));
    // The serial was passed as 00 01; the redundant zero does not survive encoding and parsing.
    EXPECT_EQ(certificate->serial, hex("01"));
}

}  // namespace
}  // namespace ts::sign

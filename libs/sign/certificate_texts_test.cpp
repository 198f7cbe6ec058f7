#include "sign/certificate_texts.hpp"

#include <gtest/gtest.h>

#include "sign/test_certificates.hpp"

namespace ts::sign {
namespace {

DistinguishedName name_of(std::vector<NameAttribute> attributes) {
    return {std::move(attributes), {}};
}

TEST(CertificateTexts, DisplayNames) {
    const struct {
        std::vector<NameAttribute> attributes;
        const char* display;
        const char* one_line;
    } cases[] = {
        {{{"2.5.4.3", ""}, {"2.5.4.10", "Acme"}}, "", "CN=, O=Acme"},
        {{{"2.5.4.11", "Sales"}, {"2.5.4.6", "DE"}}, "OU=Sales, C=DE", "OU=Sales, C=DE"},
        {{{"2.5.4.3", "First"}, {"2.5.4.3", "Second"}}, "First", "CN=First, CN=Second"},
        {{{"2.5.4.6", "DE"}, {"2.5.4.10", "Acme"}, {"2.5.4.10", "Other"}},
         "Acme",
         "C=DE, O=Acme, O=Other"},
        {{{"2.5.4.5", "42"}, {"2.5.4.7", "Berlin"}, {"2.5.4.8", "BE"}},
         "2.5.4.5=42, L=Berlin, ST=BE",
         "2.5.4.5=42, L=Berlin, ST=BE"},
        {{{"1.2.840.113549.1.9.1", "a@b"}, {"2.5.4.3", "x, y=z"}}, "x, y=z", "E=a@b, CN=x, y=z"},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.one_line);
        const DistinguishedName name = name_of(c.attributes);
        EXPECT_EQ(certificate_common_name(name), c.display);
        EXPECT_EQ(format_distinguished_name(name), c.one_line);
    }
    const DistinguishedName two =
        name_of({{"2.5.4.10", "Org"}, {"2.5.4.3", "CN1"}, {"2.5.4.3", "CN2"}});
    EXPECT_EQ(find_common_name(two), "CN1");
    EXPECT_EQ(find_organization_name(two), "Org");
    EXPECT_EQ(find_common_name(name_of({{"2.5.4.10", "Org"}})), std::nullopt);
    EXPECT_EQ(find_organization_name(name_of({{"2.5.4.3", "x"}})), std::nullopt);
}

TEST(CertificateTexts, SerialsInHex) {
    Certificate cert;
    for (const auto& [bytes, text] :
         {std::pair{"00 ff", "00FF"}, {"", ""}, {"0a 1b 2c", "0A1B2C"}}) {
        cert.serial = testing::hex(bytes);
        EXPECT_EQ(hex_bytes_text(cert), text);
    }
}

TEST(CertificateTexts, KeyDescriptions) {
    const ByteBuffer modulus_2048(256, 0xC1);
    const ByteBuffer modulus_2047(256, 0x41);
    const struct {
        PublicKey key;
        const char* text;
    } cases[] = {
        {key::Rsa{modulus_2048, testing::hex("01 00 01")}, "RSA 2048-bit"},
        {key::Rsa{modulus_2047, testing::hex("03")}, "RSA 2048-bit"},
        {key::EcP256{}, "ECDSA P-256"},
        {key::EcP384{}, "ECDSA P-384"},
        {key::EcP521{}, "ECDSA P-521"},
        {key::BrainpoolP256r1{}, "ECDSA brainpoolP256r1"},
        {key::BrainpoolP384r1{}, "ECDSA brainpoolP384r1"},
        {key::BrainpoolP512r1{}, "ECDSA brainpoolP512r1"},
        {key::Ed25519{}, "Ed25519"},
        {key::Unsupported{"elliptic curve ?", {}}, "unsupported (elliptic curve ?)"},
    };
    for (const auto& c : cases) EXPECT_EQ(key_algorithm_name(c.key), c.text);

    // A 2048-bit modulus written with its leading zero octet is stored
    // without it, so it is described by its 256 bytes.
    testing::CertificateParts parts;
    ByteBuffer with_zero(257, 0xC1);
    with_zero[0] = 0x00;
    parts.public_key_info =
        der_sequence({der_algorithm_identifier("1.2.840.113549.1.1.1", testing::hex("05 00")),
                      der_bit_string(der_sequence(
                          {der_tlv(0x02, with_zero), der_integer(testing::hex("01 00 01"))}))});
    const ByteBuffer der = parts.der();
    const auto cert = parse_certificate(der);
    ASSERT_TRUE(cert);
    EXPECT_EQ(key_algorithm_name(cert->public_key), "RSA 2048-bit");
}

}  // namespace
}  // namespace ts::sign

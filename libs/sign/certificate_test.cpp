#include "sign/certificate.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "sign/test_certificates.hpp"

namespace ts::sign {
namespace {

using testing::CertificateParts;
using testing::extension;
using testing::extensions_container;
using testing::hex;
using testing::hex_of;
using testing::kFalse;
using testing::kTrue;

Certificate parse_ok(const CertificateParts& parts) {
    const ByteBuffer der = parts.der();
    auto cert = parse_certificate(der);
    EXPECT_TRUE(cert) << cert.error().message();
    return cert ? *cert : Certificate{};
}

Certificate with_extensions(const std::vector<ByteBuffer>& extensions) {
    CertificateParts parts;
    parts.after_key = {extensions_container(extensions)};
    return parse_ok(parts);
}

TEST(Certificate, FieldsOfAPlainV3Certificate) {
    const CertificateParts parts;
    const ByteBuffer der = parts.der();
    const auto cert = parse_certificate(der);
    ASSERT_TRUE(cert) << cert.error().message();
    EXPECT_EQ(cert->der, der);
    EXPECT_EQ(cert->tbs_der, parts.tbs());
    EXPECT_EQ(cert->signature_algorithm, parts.outer_algorithm);
    EXPECT_EQ(hex_of(cert->signature_value), "30 06 02 01 01 02 01 02");
    EXPECT_EQ(hex_of(cert->serial), "00 81 02");
    EXPECT_EQ(cert->version, 2u);
    EXPECT_EQ(cert->issuer.der, *parts.issuer);
    ASSERT_EQ(cert->issuer.attributes.size(), 2u);
    EXPECT_EQ(cert->issuer.attributes[1], (NameAttribute{"2.5.4.10", "Acme"}));
    EXPECT_EQ(cert->subject.attributes[1], (NameAttribute{"2.5.4.6", "DE"}));
    EXPECT_EQ(cert->not_before, (UtcDateTime{2024, 1, 2, 3, 4, 5}));
    EXPECT_EQ(cert->not_after, (UtcDateTime{2051, 6, 7, 8, 9, 10}));
    EXPECT_EQ(cert->public_key, PublicKey(key::EcP256{testing::p256_point()}));
}

TEST(Certificate, V1HasNoVersionAndNoExtensionFields) {
    CertificateParts parts;
    parts.version.reset();
    const Certificate cert = parse_ok(parts);
    EXPECT_EQ(cert.version, 0u);
    EXPECT_FALSE(cert.has_basic_constraints);
    EXPECT_FALSE(cert.is_ca);
    EXPECT_FALSE(cert.path_len_constraint);
    EXPECT_FALSE(cert.key_usage);
    EXPECT_FALSE(cert.extended_key_usage);
    EXPECT_FALSE(cert.subject_key_identifier);
    EXPECT_FALSE(cert.authority_key_identifier);
    EXPECT_TRUE(cert.ocsp_urls.empty());
    EXPECT_TRUE(cert.crl_urls.empty());
    EXPECT_TRUE(cert.unknown_critical_extensions.empty());
}

TEST(Certificate, UnreadableVersionCountsAsV3) {
    for (const char* content : {"04 01 02", "02 01 80", "02 00", "02 01 01 00"}) {
        CertificateParts parts;
        parts.version = der_tlv(0xA0, hex(content));
        EXPECT_EQ(parse_ok(parts).version, 2u) << content;
    }
    CertificateParts v2;
    v2.version = der_tlv(0xA0, der_integer(hex("01")));
    EXPECT_EQ(parse_ok(v2).version, 1u);
}

// One change to a good certificate and the failure it must give.
struct Broken {
    const char* what;
    std::function<void(CertificateParts&)> change;
    const char* error;
};

TEST(Certificate, StructuralFailuresInStepOrder) {
    const ByteBuffer ec_explicit_curve = der_sequence(
        {der_sequence({der_oid("1.2.840.10045.2.1"), der_sequence({der_integer(hex("01"))})}),
         der_bit_string(testing::p256_point())});
    const Broken cases[] = {
        {"only a version",
         [](auto& p) {
             for (auto* part :
                  {&p.inner_algorithm, &p.issuer, &p.validity, &p.subject, &p.public_key_info}) {
                 part->reset();
             }
             p.serial.clear();
         },
         "serial"},
        {"serial not an INTEGER", [](auto& p) { p.serial = der_tlv(0x04, hex("01")); },
         "serial: expected tag 0x02, found 0x04"},
        {"ends after the inner algorithm",
         [](auto& p) {
             p.issuer.reset();
             p.validity.reset();
             p.subject.reset();
             p.public_key_info.reset();
         },
         "issuer"},
        {"ends after the serial",
         [](auto& p) {
             p.inner_algorithm.reset();
             p.issuer.reset();
             p.validity.reset();
             p.subject.reset();
             p.public_key_info.reset();
         },
         "issuer"},
        {"issuer not a SEQUENCE", [](auto& p) { p.issuer = der_tlv(0x31, {}); },
         "Name: expected tag 0x30, found 0x31"},
        {"issuer attribute type not an OID",
         [](auto& p) {
             p.issuer = der_sequence({der_set_of(
                 {der_sequence({der_tlv(0x04, hex("55 04 03")), der_tlv(0x0C, hex("41"))})})});
         },
         "expected an OID"},
        {"issuer attribute type truncated",
         [](auto& p) {
             p.issuer = der_sequence({der_set_of(
                 {der_sequence({der_tlv(0x06, hex("55 84")), der_tlv(0x0C, hex("41"))})})});
         },
         "truncated OID"},
        {"no validity",
         [](auto& p) {
             p.validity.reset();
             p.subject.reset();
             p.public_key_info.reset();
         },
         "validity"},
        {"three times",
         [](auto& p) {
             p.validity =
                 der_sequence({der_time({2024, 1, 1, 0, 0, 0}), der_time({2025, 1, 1, 0, 0, 0}),
                               der_time({2026, 1, 1, 0, 0, 0})});
         },
         "validity"},
        {"no subject",
         [](auto& p) {
             p.subject.reset();
             p.public_key_info.reset();
         },
         "subject"},
        {"no key", [](auto& p) { p.public_key_info.reset(); }, "public key"},
        {"key info of three parts",
         [](auto& p) {
             p.public_key_info = der_sequence({der_algorithm_identifier("1.3.101.112"),
                                               der_bit_string(hex("01")), hex("05 00")});
         },
         "SubjectPublicKeyInfo"},
        {"empty key algorithm",
         [](auto& p) {
             p.public_key_info = der_sequence({der_sequence({}), der_bit_string(hex("01"))});
         },
         "key algorithm"},
        {"explicit curve parameters", [&](auto& p) { p.public_key_info = ec_explicit_curve; },
         "expected an OID"},
        {"key with unused bits",
         [](auto& p) {
             p.public_key_info = der_sequence(
                 {der_algorithm_identifier("1.3.101.112"), der_tlv(0x03, hex("01 aa"))});
         },
         "expected a whole-byte BIT STRING"},
        {"RSA key of three INTEGERs",
         [](auto& p) {
             p.public_key_info = der_sequence(
                 {der_algorithm_identifier("1.2.840.113549.1.1.1", hex("05 00")),
                  der_bit_string(der_sequence(
                      {der_integer(hex("01")), der_integer(hex("01")), der_integer(hex("01"))}))});
         },
         "RSAPublicKey"},
        {"RSA key with trailing bytes",
         [](auto& p) {
             ByteBuffer k = der_sequence({der_integer(hex("c1")), der_integer(hex("03"))});
             k.push_back(0);
             p.public_key_info =
                 der_sequence({der_algorithm_identifier("1.2.840.113549.1.1.1", hex("05 00")),
                               der_bit_string(k)});
         },
         "trailing bytes after DER element"},
        {"extensions with trailing bytes",
         [](auto& p) {
             ByteBuffer inner = der_sequence({});
             inner.push_back(0);
             p.after_key = {der_tlv(0xA3, inner)};
         },
         "trailing bytes after DER element"},
        {"extension list unreadable",
         [](auto& p) { p.after_key = {der_tlv(0xA3, der_tlv(0x30, hex("30 05 06")))}; },
         "DER element runs past the end"},
        {"one extension unreadable",
         [](auto& p) { p.after_key = {extensions_container({der_tlv(0x30, hex("06 05 55"))})}; },
         "DER element runs past the end"},
        {"signature with unused bits", [](auto& p) { p.signature = der_tlv(0x03, hex("04 f0")); },
         "expected a whole-byte BIT STRING"},
        {"time not in UTC",
         [](auto& p) {
             p.validity = der_sequence({der_time({2024, 1, 1, 0, 0, 0}),
                                        der_tlv(0x17, testing::bytes_of("240101120000+0100"))});
         },
         "times must be in UTC (Z)"},
        {"a time that is not a time",
         [](auto& p) {
             p.validity = der_sequence({der_tlv(0x04, testing::bytes_of("240101120000Z")),
                                        der_time({2024, 1, 1, 0, 0, 0})});
         },
         "expected a time"},
        // Order: the key fails before the signature and the times.
        {"bad key, signature and time",
         [](auto& p) {
             p.public_key_info = der_sequence({der_sequence({}), der_bit_string(hex("01"))});
             p.signature = der_tlv(0x03, hex("04 f0"));
             p.validity = der_sequence(
                 {der_tlv(0x17, testing::bytes_of("x")), der_tlv(0x17, testing::bytes_of("x"))});
         },
         "key algorithm"},
        {"bad signature and time",
         [](auto& p) {
             p.signature = der_tlv(0x03, hex("04 f0"));
             p.validity = der_sequence(
                 {der_tlv(0x17, testing::bytes_of("x")), der_tlv(0x17, testing::bytes_of("x"))});
         },
         "expected a whole-byte BIT STRING"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        CertificateParts parts;
        c.change(parts);
        const ByteBuffer der = parts.der();
        const auto cert = parse_certificate(der);
        ASSERT_FALSE(cert);
        EXPECT_EQ(cert.error(), malformed(c.error));
    }
}

TEST(Certificate, OuterStructureFailures) {
    const ByteBuffer good = CertificateParts{}.der();
    ByteBuffer trailing = good;
    trailing.push_back(0);
    EXPECT_EQ(parse_certificate(trailing).error(), malformed("trailing bytes after DER element"));
    ByteBuffer set = good;
    set[0] = 0x31;
    EXPECT_EQ(parse_certificate(set).error(),
              malformed("Certificate: expected tag 0x30, found 0x31"));
    const CertificateParts p;
    EXPECT_EQ(parse_certificate(der_sequence({p.tbs(), p.outer_algorithm})).error(),
              malformed("Certificate"));
    EXPECT_EQ(
        parse_certificate(der_sequence({p.tbs(), p.outer_algorithm, p.signature, hex("05 00")}))
            .error(),
        malformed("Certificate"));
    EXPECT_EQ(parse_certificate({}).error(), malformed("truncated DER"));
    const ByteBuffer indefinite = hex("30 80 00 00");
    EXPECT_EQ(parse_certificate(indefinite).error(),
              malformed("indefinite lengths are not allowed in DER"));
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_FALSE(parse_certificate(ByteView(good).first(cut))) << cut;
    }
}

TEST(Certificate, CriticalExtensions) {
    const ByteBuffer value = hex("05 00");
    const Certificate cert = with_extensions({
        extension("1.2.3.4", kTrue, value),
        extension("1.2.3.5", hex("01 01 01"), value),
        extension("1.2.3.6", kFalse, value),
        extension("1.2.3.7", hex("01 02 00 00"), value),
        extension("1.2.3.8", std::nullopt, value),
        extension("1.2.3.9", hex("02 01 ff"), value),
        extension("2.5.29.32", kTrue, der_sequence({})),
        extension("1.3.6.1.5.5.7.1.3", kTrue, der_sequence({})),
        extension("2.5.29.17", kTrue, der_sequence({})),
        extension("2.5.29.18", kTrue, der_sequence({})),
        // Skipped: first child not an OID, last child not an OCTET STRING, no children.
        der_sequence({der_tlv(0x04, hex("2a")), kTrue, der_tlv(0x04, value)}),
        der_sequence({*der_oid_checked("1.2.3.10"), kTrue, hex("05 00")}),
        der_sequence({}),
    });
    EXPECT_EQ(cert.unknown_critical_extensions,
              (std::vector<std::string>{"1.2.3.4", "1.2.3.5", "1.2.3.7"}));
}

TEST(Certificate, BasicConstraints) {
    const struct {
        const char* value;
        bool is_ca;
        std::optional<std::uint32_t> path_len;
    } cases[] = {
        {"30 07 01 01 ff 02 02 00 ff", true, 255},
        {"30 06 01 01 ff 02 01 ff", true, 0},
        {"30 0f 01 01 ff 02 0a 00 00 00 00 00 00 00 00 00 01", true, 0},
        {"30 0e 01 01 ff 02 09 00 ff ff ff ff ff ff ff ff", true, 0xFFFFFFFF},
        {"30 0a 01 01 ff 02 05 01 00 00 00 00", true, 0xFFFFFFFF},
        {"30 09 01 01 ff 02 04 ff ff ff fe", true, 0},
        {"30 09 01 01 ff 02 04 7f ff ff ff", true, 0x7FFFFFFF},
        {"30 05 01 01 ff 02 00", true, 0},
        {"30 03 01 01 00", false, std::nullopt},
        {"30 03 01 01 01", true, std::nullopt},
        {"30 03 02 01 04", false, 4},
        {"30 00", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Certificate cert = with_extensions({extension("2.5.29.19", kTrue, hex(c.value))});
        EXPECT_TRUE(cert.has_basic_constraints);
        EXPECT_EQ(cert.is_ca, c.is_ca);
        EXPECT_EQ(cert.path_len_constraint, c.path_len);
        EXPECT_TRUE(cert.unknown_critical_extensions.empty());
    }
    const Certificate unreadable =
        with_extensions({extension("2.5.29.19", kTrue, hex("30 05 01"))});
    EXPECT_TRUE(unreadable.has_basic_constraints);
    EXPECT_FALSE(unreadable.is_ca);
}

TEST(Certificate, KeyUsage) {
    const struct {
        const char* value;
        std::uint16_t bits;
    } cases[] = {
        {"03 02 07 80", key_usage::kDigitalSignature},
        {"03 03 07 00 80", key_usage::kDecipherOnly},
        {"03 02 01 06", key_usage::kKeyCertSign | key_usage::kCrlSign},
        {"03 02 00 ff", 0xFF},
        {"03 04 00 ff ff ff", 0xFFFF},
        {"04 02 07 40", key_usage::kNonRepudiation},
        {"03 01 00", 0},
        {"03 00", 0},
        {"03 05 07", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Certificate cert = with_extensions({extension("2.5.29.15", kTrue, hex(c.value))});
        EXPECT_EQ(cert.key_usage, c.bits);
    }
}

TEST(Certificate, KeyIdentifiersAndExtendedKeyUsage) {
    const Certificate ids = with_extensions({
        extension("2.5.29.14", std::nullopt, hex("04 03 01 02 03")),
        extension("2.5.29.35", std::nullopt, hex("30 08 a1 01 00 80 03 0a 0b 0c")),
        extension("2.5.29.37", std::nullopt,
                  der_sequence({der_oid("1.3.6.1.5.5.7.3.4"), der_oid("1.2.3.4.5")})),
    });
    EXPECT_EQ(hex_of(*ids.subject_key_identifier), "01 02 03");
    EXPECT_EQ(hex_of(*ids.authority_key_identifier), "0a 0b 0c");
    EXPECT_EQ(*ids.extended_key_usage,
              (std::vector<std::string>{"1.3.6.1.5.5.7.3.4", "1.2.3.4.5"}));

    // A later authorityKeyIdentifier without a keyIdentifier clears it; an
    // unreadable one leaves it alone; an unreadable SKI leaves it alone.
    const Certificate cleared = with_extensions({
        extension("2.5.29.35", std::nullopt, hex("30 05 80 03 0a 0b 0c")),
        extension("2.5.29.35", std::nullopt, hex("30 03 a1 01 00")),
    });
    EXPECT_FALSE(cleared.authority_key_identifier);
    const Certificate kept = with_extensions({
        extension("2.5.29.35", std::nullopt, hex("30 05 80 03 0a 0b 0c")),
        extension("2.5.29.35", std::nullopt, hex("30 05 80")),
        extension("2.5.29.14", std::nullopt, hex("04 03 01 02 03")),
        extension("2.5.29.14", std::nullopt, hex("04 03 01 02 03 00")),
    });
    EXPECT_EQ(hex_of(*kept.authority_key_identifier), "0a 0b 0c");
    EXPECT_EQ(hex_of(*kept.subject_key_identifier), "01 02 03");

    for (const ByteBuffer& value :
         {hex("04 03 01 02 03"), hex("30 03 02 01 01"), hex("30 03 06 01")}) {
        const Certificate odd = with_extensions({extension("2.5.29.37", std::nullopt, value)});
        ASSERT_TRUE(odd.extended_key_usage) << hex_of(value);
        EXPECT_TRUE(odd.extended_key_usage->empty());
    }
}

ByteBuffer uri(std::string_view text) { return der_tlv(0x86, testing::bytes_of(text)); }

ByteBuffer crl_points(const std::vector<std::vector<ByteBuffer>>& points) {
    std::vector<ByteBuffer> encoded;
    for (const auto& names : points) {
        ByteBuffer full_name;
        for (const ByteBuffer& n : names) full_name.insert(full_name.end(), n.begin(), n.end());
        encoded.push_back(der_sequence({der_tlv(0xA0, der_tlv(0xA0, full_name))}));
    }
    return der_sequence(encoded);
}

ByteBuffer ocsp_access(std::string_view method, ByteBuffer location) {
    return der_sequence({der_oid(method), std::move(location)});
}

TEST(Certificate, UrlsAccumulateAndTwoContainersAreBothRead) {
    CertificateParts parts;
    const ByteBuffer dns_name = der_tlv(0x82, testing::bytes_of("crl.example"));
    ByteBuffer broken_then_more = uri("http://a/3");
    broken_then_more.insert(broken_then_more.end(), {0x86, 0x05, 0x41});
    parts.after_key = {
        extensions_container({
            extension("2.5.29.15", kTrue, hex("03 02 07 80")),
            extension("2.5.29.31", std::nullopt,
                      crl_points({{uri("http://a/1"), dns_name, uri("http://a/\xFF")},
                                  {broken_then_more}})),
            extension("1.3.6.1.5.5.7.1.1", std::nullopt,
                      der_sequence({ocsp_access("1.3.6.1.5.5.7.48.2", uri("http://ca/")),
                                    ocsp_access("1.3.6.1.5.5.7.48.1", uri("http://ocsp/1")),
                                    ocsp_access("1.3.6.1.5.5.7.48.1", dns_name),
                                    der_sequence({der_oid("1.3.6.1.5.5.7.48.1")})})),
        }),
        der_tlv(0x81, hex("00 01")),
        extensions_container({
            extension("2.5.29.15", kTrue, hex("03 02 01 02")),
            extension("2.5.29.31", std::nullopt, crl_points({{uri("http://b/1")}})),
            extension("1.3.6.1.5.5.7.1.1", std::nullopt,
                      der_sequence({ocsp_access("1.3.6.1.5.5.7.48.1", uri("http://ocsp/2"))})),
            extension("1.2.3.4", kTrue, hex("05 00")),
        }),
    };
    const Certificate cert = parse_ok(parts);
    EXPECT_EQ(cert.key_usage, key_usage::kCrlSign);
    EXPECT_EQ(cert.crl_urls, (std::vector<std::string>{"http://a/1", "http://a/\xEF\xBF\xBD",
                                                       "http://a/3", "http://b/1"}));
    EXPECT_EQ(cert.ocsp_urls, (std::vector<std::string>{"http://ocsp/1", "http://ocsp/2"}));
    EXPECT_EQ(cert.unknown_critical_extensions, (std::vector<std::string>{"1.2.3.4"}));
}

TEST(Certificate, NameAttributesOfOtherStringTypesHaveEmptyValues) {
    CertificateParts parts;
    parts.subject = testing::name_der({{"2.5.4.3", "Vis", 0x1A},
                                       {"2.5.4.10", std::string("\0\0\0A", 4), 0x1C},
                                       {"2.5.4.11", "Sales", tag::kPrintableString},
                                       {"2.5.4.7", "\xE9", tag::kTeletexString}});
    const Certificate cert = parse_ok(parts);
    ASSERT_EQ(cert.subject.attributes.size(), 4u);
    EXPECT_EQ(cert.subject.attributes[0], (NameAttribute{"2.5.4.3", ""}));
    EXPECT_EQ(cert.subject.attributes[1], (NameAttribute{"2.5.4.10", ""}));
    EXPECT_EQ(cert.subject.attributes[2], (NameAttribute{"2.5.4.11", "Sales"}));
    EXPECT_EQ(cert.subject.attributes[3], (NameAttribute{"2.5.4.7", "\xC3\xA9"}));

    // A multi-valued RDN gives its attributes in order; a pair of other
    // than two parts is skipped.
    parts.subject = der_sequence({der_tlv(0x31, [] {
        ByteBuffer rdn = der_sequence({der_oid("2.5.4.3"), der_tlv(0x0C, testing::bytes_of("A"))});
        const ByteBuffer odd = der_sequence({der_oid("2.5.4.4")});
        const ByteBuffer second =
            der_sequence({der_oid("2.5.4.10"), der_tlv(0x0C, testing::bytes_of("B"))});
        rdn.insert(rdn.end(), odd.begin(), odd.end());
        rdn.insert(rdn.end(), second.begin(), second.end());
        return rdn;
    }())});
    const Certificate multi = parse_ok(parts);
    EXPECT_EQ(multi.subject.attributes,
              (std::vector<NameAttribute>{{"2.5.4.3", "A"}, {"2.5.4.10", "B"}}));
}

TEST(Certificate, PublicKeyVariants) {
    const ByteBuffer point = testing::p256_point();
    const ByteBuffer rsa_key =
        der_sequence({der_tlv(0x02, hex("00 c1 02")), der_tlv(0x02, hex("01 00 01"))});
    const ByteBuffer rsa = der_sequence(
        {der_algorithm_identifier("1.2.840.113549.1.1.1", hex("05 00")), der_bit_string(rsa_key)});
    const ByteBuffer rsa_zero_exponent = der_sequence(
        {der_algorithm_identifier("1.2.840.113549.1.1.1"),
         der_bit_string(der_sequence({der_tlv(0x02, hex("00")), der_tlv(0x13, hex("00 05"))}))});
    const ByteBuffer k1 =
        der_sequence({der_algorithm_identifier("1.2.840.10045.2.1", der_oid("1.3.132.0.10")),
                      der_bit_string(point)});
    const ByteBuffer no_curve =
        der_sequence({der_algorithm_identifier("1.2.840.10045.2.1"), der_bit_string(point)});
    const ByteBuffer dsa = der_sequence(
        {der_algorithm_identifier("1.2.840.10040.4.1"), der_bit_string(hex("02 01 05"))});
    const ByteBuffer ed = der_sequence(
        {der_algorithm_identifier("1.3.101.112", hex("05 00")), der_bit_string(hex("aa"))});
    const struct {
        ByteBuffer info;
        PublicKey key;
    } cases[] = {
        {rsa, key::Rsa{hex("c1 02"), hex("01 00 01")}},
        {rsa_zero_exponent, key::Rsa{hex("00"), hex("05")}},
        {k1, key::Unsupported{"elliptic curve 1.3.132.0.10", k1}},
        {no_curve, key::Unsupported{"elliptic curve ?", no_curve}},
        {dsa, key::Unsupported{"public key algorithm 1.2.840.10040.4.1", dsa}},
        {ed, key::Ed25519{hex("aa")}},
        {encode_subject_public_key_info(key::BrainpoolP384r1{point}), key::BrainpoolP384r1{point}},
        {encode_subject_public_key_info(key::EcP521{point}), key::EcP521{point}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex_of(c.info));
        CertificateParts parts;
        parts.public_key_info = c.info;
        const Certificate cert = parse_ok(parts);
        EXPECT_EQ(cert.public_key, c.key);
    }
    // Equality looks at the variant as well as the bytes.
    EXPECT_NE(PublicKey(key::EcP256{point}), PublicKey(key::EcP384{point}));
    EXPECT_NE(PublicKey(key::EcP256{point}), PublicKey(key::EcP256{hex("04")}));
}

TEST(Certificate, SubjectPublicKeyBytesAndKeyInfoEncoding) {
    const ByteBuffer point = testing::p256_point();
    const key::Rsa rsa{hex("c1 02"), hex("01 00 01")};
    EXPECT_EQ(hex_of(encode_subject_public_key_info(rsa)),
              hex_of(der_sequence({der_algorithm_identifier("1.2.840.113549.1.1.1", hex("05 00")),
                                   der_bit_string(hex("30 0a 02 03 00 c1 02 02 03 01 00 01"))})));
    const ByteBuffer unsupported_info = der_sequence(
        {der_algorithm_identifier("1.2.840.10040.4.1"), der_bit_string(hex("02 01 05"))});
    const struct {
        PublicKey key;
        const char* bytes;
    } cases[] = {
        {rsa, "30 0a 02 03 00 c1 02 02 03 01 00 01"},
        {key::EcP256{hex("04 01 02")}, "04 01 02"},
        {key::Ed25519{hex("aa bb")}, "aa bb"},
        {key::Unsupported{"public key algorithm 1.2.840.10040.4.1", unsupported_info}, "02 01 05"},
        {key::Unsupported{"x", der_sequence({der_sequence({}), der_tlv(0x03, hex("01 05"))})}, ""},
        {key::Unsupported{"x", der_sequence({der_sequence({})})}, ""},
        {key::Unsupported{"x", hex("30 05")}, ""},
    };
    for (const auto& c : cases) {
        Certificate cert;
        cert.public_key = c.key;
        EXPECT_EQ(hex_of(subject_public_key_bytes(cert)), c.bytes);
    }
    // Every variant's key info parses back to the same key.
    for (const PublicKey& k :
         {PublicKey(rsa), PublicKey(key::EcP256{point}), PublicKey(key::BrainpoolP512r1{point}),
          PublicKey(key::Ed25519{hex("01 02")}),
          PublicKey(
              key::Unsupported{"public key algorithm 1.2.840.10040.4.1", unsupported_info})}) {
        const ByteBuffer info = encode_subject_public_key_info(k);
        EXPECT_EQ(parse_subject_public_key_info(*read_der(info, false)), k);
    }
}

}  // namespace
}  // namespace ts::sign

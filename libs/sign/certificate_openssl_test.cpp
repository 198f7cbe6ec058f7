// Certificates made by the openssl command, each field compared with what
// OpenSSL's own parser reads from the same bytes.
#include <gtest/gtest.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>

#include "sign/certificate.hpp"
#include "sign/certificate_texts.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using testing::hex_of;

struct X509Deleter {
    void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Deleter>;

X509Ptr openssl_parse(ByteView der) {
    const unsigned char* p = der.data();
    return X509Ptr(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
}

// i2d output of an OpenSSL object as bytes.
template <class T, class F>
ByteBuffer encoded(T* object, F i2d) {
    unsigned char* out = nullptr;
    const int n = i2d(object, &out);
    ByteBuffer bytes(out, out + std::max(n, 0));
    OPENSSL_free(out);
    return bytes;
}

ByteBuffer string_bytes(const ASN1_STRING* s) {
    return {ASN1_STRING_get0_data(s), ASN1_STRING_get0_data(s) + ASN1_STRING_length(s)};
}

std::string oid_text(const ASN1_OBJECT* object) {
    char buffer[128];
    OBJ_obj2txt(buffer, sizeof buffer, object, 1);
    return buffer;
}

UtcDateTime time_of(const ASN1_TIME* t) {
    std::tm tm{};
    EXPECT_EQ(ASN1_TIME_to_tm(t, &tm), 1);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::vector<std::string> uris(const GENERAL_NAMES* names) {
    std::vector<std::string> out;
    for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
        if (name->type != GEN_URI) continue;
        const ByteBuffer b = string_bytes(name->d.uniformResourceIdentifier);
        out.emplace_back(b.begin(), b.end());
    }
    return out;
}

void expect_name_matches(const DistinguishedName& ours, const X509_NAME* theirs) {
    EXPECT_EQ(ours.der, encoded(theirs, i2d_X509_NAME));
    ASSERT_EQ(ours.attributes.size(), static_cast<std::size_t>(X509_NAME_entry_count(theirs)));
    for (int i = 0; i < X509_NAME_entry_count(theirs); ++i) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(theirs, i);
        EXPECT_EQ(ours.attributes[i].oid, oid_text(X509_NAME_ENTRY_get_object(entry)));
        unsigned char* utf8 = nullptr;
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
        EXPECT_EQ(ours.attributes[i].value,
                  std::string(reinterpret_cast<char*>(utf8), std::max(n, 0)));
        OPENSSL_free(utf8);
    }
}

void expect_extensions_match(const Certificate& ours, X509* x) {
    int critical = 0;
    auto* bc = static_cast<BASIC_CONSTRAINTS*>(
        X509_get_ext_d2i(x, NID_basic_constraints, &critical, nullptr));
    EXPECT_EQ(ours.has_basic_constraints, bc != nullptr);
    if (bc) {
        EXPECT_EQ(ours.is_ca, bc->ca != 0);
        EXPECT_EQ(ours.path_len_constraint.has_value(), bc->pathlen != nullptr);
        if (bc->pathlen) {
            EXPECT_EQ(*ours.path_len_constraint, ASN1_INTEGER_get(bc->pathlen));
        }
        BASIC_CONSTRAINTS_free(bc);
    }

    auto* usage =
        static_cast<ASN1_BIT_STRING*>(X509_get_ext_d2i(x, NID_key_usage, &critical, nullptr));
    EXPECT_EQ(ours.key_usage.has_value(), usage != nullptr);
    if (usage) {
        for (int bit = 0; bit < 16; ++bit) {
            EXPECT_EQ((*ours.key_usage >> bit) & 1, ASN1_BIT_STRING_get_bit(usage, bit)) << bit;
        }
        ASN1_BIT_STRING_free(usage);
    }

    auto* eku = static_cast<EXTENDED_KEY_USAGE*>(
        X509_get_ext_d2i(x, NID_ext_key_usage, &critical, nullptr));
    EXPECT_EQ(ours.extended_key_usage.has_value(), eku != nullptr);
    if (eku) {
        std::vector<std::string> oids;
        for (int i = 0; i < sk_ASN1_OBJECT_num(eku); ++i)
            oids.push_back(oid_text(sk_ASN1_OBJECT_value(eku, i)));
        EXPECT_EQ(*ours.extended_key_usage, oids);
        EXTENDED_KEY_USAGE_free(eku);
    }

    std::vector<std::string> crl;
    if (auto* points = static_cast<CRL_DIST_POINTS*>(
            X509_get_ext_d2i(x, NID_crl_distribution_points, &critical, nullptr))) {
        for (int i = 0; i < sk_DIST_POINT_num(points); ++i) {
            const DIST_POINT* point = sk_DIST_POINT_value(points, i);
            if (point->distpoint && point->distpoint->type == 0) {
                for (std::string& u : uris(point->distpoint->name.fullname))
                    crl.push_back(std::move(u));
            }
        }
        CRL_DIST_POINTS_free(points);
    }
    EXPECT_EQ(ours.crl_urls, crl);

    std::vector<std::string> ocsp;
    if (auto* access = static_cast<AUTHORITY_INFO_ACCESS*>(
            X509_get_ext_d2i(x, NID_info_access, &critical, nullptr))) {
        for (int i = 0; i < sk_ACCESS_DESCRIPTION_num(access); ++i) {
            const ACCESS_DESCRIPTION* d = sk_ACCESS_DESCRIPTION_value(access, i);
            if (OBJ_obj2nid(d->method) != NID_ad_OCSP || d->location->type != GEN_URI) continue;
            const ByteBuffer b = string_bytes(d->location->d.uniformResourceIdentifier);
            ocsp.emplace_back(b.begin(), b.end());
        }
        AUTHORITY_INFO_ACCESS_free(access);
    }
    EXPECT_EQ(ours.ocsp_urls, ocsp);

    const ASN1_OCTET_STRING* ski = X509_get0_subject_key_id(x);
    EXPECT_EQ(ours.subject_key_identifier.has_value(), ski != nullptr);
    if (ski) {
        EXPECT_EQ(*ours.subject_key_identifier, string_bytes(ski));
    }
    const ASN1_OCTET_STRING* aki = X509_get0_authority_key_id(x);
    EXPECT_EQ(ours.authority_key_identifier.has_value(), aki != nullptr);
    if (aki) {
        EXPECT_EQ(*ours.authority_key_identifier, string_bytes(aki));
    }
}

void expect_matches_openssl(const Certificate& ours, ByteView der) {
    const X509Ptr x = openssl_parse(der);
    ASSERT_TRUE(x);
    EXPECT_EQ(ours.der, ByteBuffer(der.begin(), der.end()));
    EXPECT_EQ(ours.version, static_cast<std::uint64_t>(X509_get_version(x.get())));
    const ByteBuffer serial = encoded(X509_get0_serialNumber(x.get()), i2d_ASN1_INTEGER);
    EXPECT_EQ(ours.serial, ByteBuffer(read_der(serial, false)->content.begin(),
                                      read_der(serial, false)->content.end()));
    expect_name_matches(ours.issuer, X509_get_issuer_name(x.get()));
    expect_name_matches(ours.subject, X509_get_subject_name(x.get()));
    EXPECT_EQ(ours.not_before, time_of(X509_get0_notBefore(x.get())));
    EXPECT_EQ(ours.not_after, time_of(X509_get0_notAfter(x.get())));
    EXPECT_EQ(encode_subject_public_key_info(ours.public_key),
              encoded(X509_get0_pubkey(x.get()), i2d_PUBKEY));
    const ASN1_BIT_STRING* signature = nullptr;
    const X509_ALGOR* algorithm = nullptr;
    X509_get0_signature(&signature, &algorithm, x.get());
    EXPECT_EQ(ours.signature_value, string_bytes(signature));
    EXPECT_EQ(ours.signature_algorithm, encoded(algorithm, i2d_X509_ALGOR));
    EXPECT_EQ(ours.tbs_der, encoded(x.get(), i2d_re_X509_tbs));
    expect_extensions_match(ours, x.get());
}

const char* const kExtensions =
    " -addext 'basicConstraints=critical,CA:TRUE,pathlen:3'"
    " -addext "
    "'keyUsage=critical,digitalSignature,nonRepudiation,keyAgreement,keyCertSign,decipherOnly'"
    " -addext 'extendedKeyUsage=emailProtection,codeSigning,1.2.3.4.5'"
    " -addext 'crlDistributionPoints=URI:http://crl.example/a.crl,URI:http://crl.example/b.crl'"
    " -addext "
    "'authorityInfoAccess=OCSP;URI:http://ocsp.example/,caIssuers;URI:http://ca.example/ca.crt'"
    " -addext '1.2.3.4=critical,DER:05:00'";

ByteBuffer make_certificate(const testing::ScratchDir& dir, const std::string& key,
                            const std::string& extra) {
    const std::string out = dir.file("cert.der");
    const std::string command =
        "openssl req -x509 -newkey " + key + " -nodes -keyout " + dir.file("key.pem") +
        " -utf8 -outform DER -out " + out +
        " -subj '/CN=Test Signer/O=Acme \xC3\x9C/OU=Unit/C=DE/emailAddress=a@b.example'"
        " -days 30" +
        extra + " 2>&1";
    const auto result = testing::run_command(command);
    EXPECT_EQ(result.status, 0) << result.output;
    return testing::read_file_bytes(out);
}

struct KeyCase {
    const char* key;
    const char* description;
};

TEST(CertificateOpenssl, EveryKeyKindMatchesOpensslsReading) {
    const KeyCase cases[] = {
        {"rsa:2048", "RSA 2048-bit"},
        {"ec -pkeyopt ec_paramgen_curve:P-256", "ECDSA P-256"},
        {"ec -pkeyopt ec_paramgen_curve:P-384", "ECDSA P-384"},
        {"ec -pkeyopt ec_paramgen_curve:P-521", "ECDSA P-521"},
        {"ec -pkeyopt ec_paramgen_curve:brainpoolP256r1", "ECDSA brainpoolP256r1"},
        {"ec -pkeyopt ec_paramgen_curve:brainpoolP384r1", "ECDSA brainpoolP384r1"},
        {"ec -pkeyopt ec_paramgen_curve:brainpoolP512r1", "ECDSA brainpoolP512r1"},
        {"ed25519", "Ed25519"},
        {"ec -pkeyopt ec_paramgen_curve:secp256k1", "unsupported (elliptic curve 1.3.132.0.10)"},
    };
    testing::ScratchDir dir;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        const ByteBuffer der = make_certificate(dir, c.key, kExtensions);
        const auto cert = parse_certificate(der);
        ASSERT_TRUE(cert) << cert.error().message();
        expect_matches_openssl(*cert, der);
        EXPECT_EQ(key_algorithm_name(cert->public_key), c.description);
        EXPECT_EQ(cert->version, 2u);
        EXPECT_TRUE(cert->is_ca);
        EXPECT_EQ(cert->path_len_constraint, 3u);
        EXPECT_EQ(cert->key_usage, key_usage::kDigitalSignature | key_usage::kNonRepudiation |
                                       key_usage::kKeyAgreement | key_usage::kKeyCertSign |
                                       key_usage::kDecipherOnly);
        EXPECT_EQ(cert->ocsp_urls, std::vector<std::string>{"http://ocsp.example/"});
        EXPECT_EQ(cert->crl_urls.size(), 2u);
        EXPECT_EQ(cert->unknown_critical_extensions, std::vector<std::string>{"1.2.3.4"});
        EXPECT_EQ(find_organization_name(cert->subject), "Acme \xC3\x9C");
    }
}

TEST(CertificateOpenssl, WithoutExtensionsAndWithASmallPathLength) {
    testing::ScratchDir dir;
    const ByteBuffer plain =
        make_certificate(dir, "ec -pkeyopt ec_paramgen_curve:P-256",
                         " -addext 'basicConstraints=CA:FALSE' -addext 'keyUsage=cRLSign'");
    const auto cert = parse_certificate(plain);
    ASSERT_TRUE(cert) << cert.error().message();
    expect_matches_openssl(*cert, plain);
    EXPECT_FALSE(cert->is_ca);
    EXPECT_FALSE(cert->path_len_constraint);
    EXPECT_EQ(cert->key_usage, key_usage::kCrlSign);
    EXPECT_FALSE(cert->extended_key_usage);
    EXPECT_TRUE(cert->unknown_critical_extensions.empty());
}

TEST(CertificateOpenssl, CommittedRsa8192Certificate) {
    const ByteBuffer der =
        testing::read_file_bytes(TS_SOURCE_DIR "/tests/fixtures/sign/rsa8192.der");
    ASSERT_FALSE(der.empty());
    const auto cert = parse_certificate(der);
    ASSERT_TRUE(cert) << cert.error().message();
    expect_matches_openssl(*cert, der);
    EXPECT_EQ(key_algorithm_name(cert->public_key), "RSA 8192-bit");
    EXPECT_EQ(hex_of(std::get<key::Rsa>(cert->public_key).exponent), "01 00 01");
}

}  // namespace
}  // namespace ts::sign

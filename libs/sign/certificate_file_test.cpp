#include "sign/certificate_file.hpp"

#include <gtest/gtest.h>

#include "sign/certificate_texts.hpp"
#include "sign/test_certificates.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using testing::bytes_of;
using testing::CertificateParts;

CertificateParts named(std::string_view cn) {
    CertificateParts parts;
    parts.subject = testing::name_der({{"2.5.4.3", std::string(cn)}});
    return parts;
}

std::string pem_of(const CertificateParts& parts) {
    Certificate cert;
    cert.der = parts.der();
    return certificate_pem(cert);
}

TEST(CertificateFile, PemLinesOfSixtyFour) {
    Certificate cert;
    cert.der = ByteBuffer(48, 0xAB);
    std::string line;
    for (int i = 0; i < 16; ++i) line += "q6ur";
    EXPECT_EQ(certificate_pem(cert),
              "-----BEGIN CERTIFICATE-----\n" + line + "\n-----END CERTIFICATE-----\n");
    cert.der.push_back(0xAB);
    const std::string two = certificate_pem(cert);
    const std::size_t first = two.find('\n') + 1;
    const std::size_t second = two.find('\n', first) + 1;
    const std::size_t third = two.find('\n', second);
    EXPECT_EQ(second - first, 65u);
    EXPECT_EQ(two.substr(second, third - second), "qw==");
    cert.der = {};
    EXPECT_EQ(certificate_pem(cert), "-----BEGIN CERTIFICATE-----\n\n-----END CERTIFICATE-----\n");
}

TEST(CertificateFile, PemEqualsOpensslsOutputByteForByte) {
    testing::ScratchDir dir;
    for (const char* key : {"ec -pkeyopt ec_paramgen_curve:P-256", "rsa:2048"}) {
        const auto made =
            testing::run_command(std::string("openssl req -x509 -newkey ") + key +
                                 " -nodes -keyout " + dir.file("k.pem") + " -outform DER -out " +
                                 dir.file("c.der") + " -subj /CN=Pem -days 2 2>&1");
        ASSERT_EQ(made.status, 0) << made.output;
        const auto theirs = testing::run_command("openssl x509 -inform DER -in " +
                                                 dir.file("c.der") + " -outform PEM");
        ASSERT_EQ(theirs.status, 0);
        const auto cert = parse_certificate(testing::read_file_bytes(dir.file("c.der")));
        ASSERT_TRUE(cert);
        EXPECT_EQ(certificate_pem(*cert), theirs.output) << key;
        // And openssl's PEM file reads back to the same certificate.
        const auto back = parse_certificate_file(bytes_of(theirs.output));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->size(), 1u);
        EXPECT_EQ(back->front(), *cert);
    }
}

std::vector<std::string> names_of(const std::vector<Certificate>& certificates) {
    std::vector<std::string> names;
    for (const Certificate& c : certificates) names.push_back(certificate_common_name(c.subject));
    return names;
}

std::string crlf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string indented(const std::string& text) {
    std::string out = "  ";
    for (char c : text) {
        out += c;
        if (c == '\n') out += "\t ";
    }
    return out;
}

TEST(CertificateFile, ReadsPemAndDerFiles) {
    const std::string a = pem_of(named("A"));
    const std::string b = pem_of(named("B"));
    std::string dollar = b;
    dollar.insert(dollar.find('\n') + 5, "$");
    const std::string other_label =
        "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
    const ByteBuffer der = named("D").der();
    ByteBuffer der_trailing = der;
    der_trailing.push_back(0);

    const struct {
        const char* what;
        ByteBuffer input;
        std::vector<std::string> names;
        const char* error;
    } cases[] = {
        {"CRLF, indented, text between",
         bytes_of(crlf("Bag Attributes\n" + indented(a) + "some text\n" + b + "after\n")),
         {"A", "B"},
         nullptr},
        {"other labels skipped", bytes_of(other_label + a), {"A"}, nullptr},
        {"no final line feed", bytes_of(a.substr(0, a.size() - 1)), {"A"}, nullptr},
        {"end line alone is ignored", bytes_of("-----END CERTIFICATE-----\n" + a), {"A"}, nullptr},
        {"unclosed block discarded",
         bytes_of(a.substr(0, a.rfind("-----END")) + b),
         {"B"},
         nullptr},
        {"DER", der, {"D"}, nullptr},
        {"dollar in the second block", bytes_of(a + dollar), {}, "PEM base64"},
        {"DER with a trailing byte", der_trailing, {}, "trailing bytes after DER element"},
        {"empty", {}, {}, "no certificate found (expected DER or PEM)"},
        {"text only", bytes_of("hello\n"), {}, "no certificate found (expected DER or PEM)"},
        {"unclosed only",
         bytes_of(a.substr(0, a.rfind("-----END"))),
         {},
         "no certificate found (expected DER or PEM)"},
        {"empty block",
         bytes_of("-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n"),
         {},
         "truncated DER"},
        {"block not a certificate",
         bytes_of("-----BEGIN CERTIFICATE-----\nMAA=\n-----END CERTIFICATE-----\n"),
         {},
         "Certificate"},
        {"invalid UTF-8 outside blocks",
         [&] {
             ByteBuffer v = {0xFF, 0xFE, '\n'};
             auto t = bytes_of(a);
             v.insert(v.end(), t.begin(), t.end());
             return v;
         }(),
         {"A"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = parse_certificate_file(c.input);
        if (c.error) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error(), malformed(c.error));
        } else {
            ASSERT_TRUE(read) << read.error().message();
            EXPECT_EQ(names_of(*read), c.names);
        }
    }
}

TEST(CertificateFile, Base64InsideBlocks) {
    // Blanks, tabs, form feeds and "=" anywhere are skipped; a final group
    // of one character gives nothing. The name is chosen so that the Base64
    // text has no padding and a further character stands alone.
    std::string cn = "Z";
    while (named(cn).der().size() % 3 != 0) cn += "z";
    const CertificateParts parts = named(cn);
    const std::string pem = pem_of(parts);
    const std::size_t body = pem.find('\n') + 1;
    std::string spaced = pem.substr(0, body);
    for (std::size_t i = body; i < pem.rfind("-----END"); ++i) {
        spaced += pem[i];
        if (pem[i] != '\n' && i % 7 == 0) spaced += i % 2 ? "\f" : " =";
    }
    spaced += pem.substr(pem.rfind("-----END"));
    const auto read = parse_certificate_file(bytes_of(spaced));
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->front().der, parts.der());

    std::string extra = pem;
    extra.insert(extra.rfind("\n-----END"), "Q");
    const auto with_lone_character = parse_certificate_file(bytes_of(extra));
    ASSERT_TRUE(with_lone_character) << with_lone_character.error().message();
    EXPECT_EQ(with_lone_character->front().der, parts.der());
}

TEST(CertificateFile, SubjectNameOfBytesThatDoNotParse) {
    CertificateParts parts = named("Only Name");
    parts.signature = testing::hex("03 01 07");  // the whole certificate fails
    ASSERT_FALSE(parse_certificate(parts.der()));
    const auto subject = subject_name_of_der(parts.der());
    ASSERT_TRUE(subject);
    EXPECT_EQ(certificate_common_name(*subject), "Only Name");
    EXPECT_EQ(subject->der, *parts.subject);

    CertificateParts v1 = named("Version One");
    v1.version.reset();
    v1.public_key_info.reset();
    EXPECT_EQ(certificate_common_name(*subject_name_of_der(v1.der())), "Version One");

    CertificateParts short_tbs;
    short_tbs.subject.reset();
    short_tbs.public_key_info.reset();
    EXPECT_FALSE(subject_name_of_der(short_tbs.der()));
    CertificateParts bad_name = named("x");
    bad_name.subject = testing::hex("31 00");
    EXPECT_FALSE(subject_name_of_der(bad_name.der()));
    ByteBuffer trailing = named("x").der();
    trailing.push_back(0);
    EXPECT_FALSE(subject_name_of_der(trailing));
    EXPECT_FALSE(subject_name_of_der(testing::hex("31 00")));
    EXPECT_FALSE(subject_name_of_der({}));
}

}  // namespace
}  // namespace ts::sign

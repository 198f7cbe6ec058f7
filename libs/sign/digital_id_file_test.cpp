/*
 * Checks the digital-ID reader against PKCS#12 files made by the openssl command line and against
 * small inputs built in memory. The fixture makes its keys and certificates once for the suite in
 * one shared scratch folder; a test then packs some of them into a file with export_p12, reads the
 * bytes back through read_digital_id_file and compares keys and certificates with what openssl
 * holds. Helper files in the folder are overwritten from call to call, so the tests work on
 * returned bytes and not on paths. The last two tests need no fixture and cover certificate
 * picking and the Base64 text forms.
 */
#include "sign/digital_id_file.hpp"

#include <gtest/gtest.h>

#include "sign/certificate_texts.hpp"
#include "sign/private_key.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_certificates.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using testing::bytes_of;

// A CA, a signer key with its certificate issued by the CA, and an
// unrelated certificate, all made by openssl in a scratch folder.
class DigitalIdFiles : public ::testing::Test {
  protected:
    // The commands are joined with &&, so the order counts: the CA must exist before it can issue
    // id.pem, and the PEM files before their DER copies. The signer alone has a P-384 key, which
    // lets a test tell it from the CA and the unrelated certificate by key type. chain.pem holds
    // the CA first and the unrelated certificate second, the order the chain checks expect.
    static void SetUpTestSuite() {
        dir_ = new testing::ScratchDir();
        const auto f = [](const char* name) { return dir_->file(name); };
        testing::run_command(
            "cd " + f("") +
            " && "
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout ca.key "
            "-out ca.pem -subj /CN=CA -days 30 2>/dev/null && "
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "
            "other.key "
            "-out other.pem -subj /CN=Other -days 30 2>/dev/null && "
            "openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-384 -nodes -keyout id.key "
            "-out id.csr -subj /CN=Signer 2>/dev/null && "
            "openssl x509 -req -in id.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out id.pem "
            "-days 30 2>/dev/null && "
            "openssl req -x509 -newkey rsa:4096 -nodes -keyout rsa.key -out rsa.pem -subj /CN=R "
            "-days 30 2>/dev/null && "
            "cat ca.pem other.pem > chain.pem && "
            "openssl x509 -in id.pem -outform DER -out id.der && "
            "openssl x509 -in ca.pem -outform DER -out ca.der && "
            "openssl x509 -in other.pem -outform DER -out other.der");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    // Exports the signer with the given options; returns the file's bytes.
    static ByteBuffer export_p12(const std::string& options, const std::string& key = "id.key",
                                 const std::string& cert = "id.pem") {
        // Each export replaces out.p12. The bytes are returned by value, so an earlier result
        // stays usable after the next export.
        const std::string out = dir_->file("out.p12");
        auto result = testing::run_command(
            "cd " + dir_->file("") + " && openssl pkcs12 -export -inkey " + key + " -in " + cert +
            " -out out.p12 -passout pass:pw " + options + " 2>&1");
        // A fatal ASSERT needs a function returning void, so a failed export is recorded here and
        // the callers that must stop test the bytes for emptiness. The command sends its error
        // text to standard output, which puts it in the failure message.
        EXPECT_EQ(result.status, 0) << result.output;
        return testing::read_file_bytes(out);
    }

    static ByteBuffer file(const char* name) { return testing::read_file_bytes(dir_->file(name)); }

    // The private key `openssl pkcs12 -nodes` prints (re-encoded by openssl,
    // so compared by the key it holds, not byte for byte).
    static SigningKey openssl_key(ByteView p12, const std::string& options) {
        // Two openssl runs are piped: the first decrypts the file and prints the key as PEM, the
        // second turns that into unencrypted PKCS#8 DER, the form handed to parse_private_key. The
        // password is fixed to the one export_p12 sets.
        testing::write_file_bytes(dir_->file("read.p12"), p12);
        testing::run_command("openssl pkcs12 -nodes -nocerts -passin pass:pw -in " +
                             dir_->file("read.p12") + " " + options +
                             " 2>/dev/null | openssl pkcs8 -topk8 -nocrypt -outform DER -out " +
                             dir_->file("read.key"));
        auto key = parse_private_key(file("read.key"));
        EXPECT_TRUE(key.has_value());
        return key ? std::move(*key) : SigningKey{};
    }

    // Static because GoogleTest builds a new fixture object for each test, while the folder has to
    // last from SetUpTestSuite to TearDownTestSuite.
    static testing::ScratchDir* dir_;
};

testing::ScratchDir* DigitalIdFiles::dir_ = nullptr;

// Works in a scratch folder of its own, apart from the suite's files. openssl breaks its Base64
// into lines and ends the last one with a newline, so the result also exercises white space
// removal, and an END marker can be appended to it directly.
std::string base64_of(ByteView bytes) {
    testing::ScratchDir dir;
    testing::write_file_bytes(dir.file("in"), bytes);
    return testing::run_command("openssl base64 -in " + dir.file("in")).output;
}

// A file without a MAC ends in its key's identifier, the SHA-1 of the
// certificate; one certificate in about fifty makes it end in a byte with
// the value of white space, which belongs to the DER all the same.
TEST_F(DigitalIdFiles, ADerFileEndingInAByteLikeWhiteSpaceReadsWhole) {
    const std::string cd = "cd " + dir_->file("") + " && ";
    bool found = false;
    // Five of the 256 byte values count, so a try succeeds about once in 51 and 2000 misses in a
    // row are practically impossible. The loop stops before another run can overwrite ws.key and
    // ws.pem, so the matching pair is still on disk for the export.
    for (int i = 0; i < 2000 && !found; ++i) {
        testing::run_command(cd +
                             "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 "
                             "-nodes -keyout ws.key -out ws.pem -subj /CN=W -days 3 2>/dev/null");
        const std::string fingerprint =
            testing::run_command(cd + "openssl x509 -in ws.pem -noout -fingerprint -sha1").output;
        // The fingerprint is printed as hex pairs parted by colons, so the two digits after the
        // last colon are the hash's final byte: an ending of ":0A" gives 10, a newline, and ends
        // the search.
        const std::size_t colon = fingerprint.rfind(':');
        ASSERT_NE(colon, std::string::npos) << fingerprint;
        const int last = std::stoi(fingerprint.substr(colon + 1, 2), nullptr, 16);
        found = last == ' ' || last == '\t' || last == '\n' || last == '\f' || last == '\r';
    }
    ASSERT_TRUE(found) << "no certificate's hash ended in such a byte";
    const ByteBuffer der = export_p12("-nomac", "ws.key", "ws.pem");
    ASSERT_FALSE(der.empty());
    auto id = read_digital_id_file(der, "pw");
    ASSERT_TRUE(id.has_value()) << id.error().message();
    testing::run_command(cd + "openssl x509 -in ws.pem -outform DER -out ws.der");
    // Comparing the whole certificate shows that the file was read as DER to its last byte and not
    // trimmed as text.
    EXPECT_EQ(id->certificate.der, file("ws.der"));
}

TEST_F(DigitalIdFiles, OpensslExportsInEveryFormAndTextForm) {
    // The rows vary the encryption, the MAC's digest, the presence of a MAC, the friendly name and
    // the extra certificates. The checks below find their rows by searching for parts of these
    // strings, so rewording a row can silently switch off its check.
    const std::string options[] = {
        "",
        "-legacy",
        "-keypbe PBE-SHA1-2DES -certpbe PBE-SHA1-3DES",
        "-macalg sha512",
        "-nomac",
        "-keypbe NONE -certpbe NONE",
        "-name \"My ID\"",
        "-certfile chain.pem",
    };
    const ByteBuffer certificate = file("id.der");
    for (const std::string& option : options) {
        SCOPED_TRACE(option);
        const ByteBuffer der = export_p12(option);
        ASSERT_FALSE(der.empty());
        // The older algorithms of a -legacy export are available to openssl 3 only on request, so
        // reading such a file back needs the same switch.
        const SigningKey key =
            openssl_key(der, option.find("-legacy") != std::string::npos ? "-legacy" : "");
        const std::string base64 = base64_of(der);
        const std::string pem = "-----BEGIN PKCS12-----\n" + base64 + "-----END PKCS12-----\n";
        // The same file as DER, as bare Base64 and between marker lines must give the same
        // identity.
        for (const ByteBuffer& form : {der, bytes_of(base64), bytes_of(pem)}) {
            auto id = read_digital_id_file(form, "pw");
            ASSERT_TRUE(id.has_value()) << id.error().message();
            EXPECT_EQ(id->certificate.der, certificate);
            // The key must belong to the certificate chosen, and the next check ties it to the key
            // openssl reads from the same file.
            EXPECT_EQ(id->key.public_key, id->certificate.public_key);
            EXPECT_EQ(id->key.public_key, key.public_key);
            EXPECT_TRUE(std::holds_alternative<private_key::EcP384>(id->key.variant));
            if (option.find("-name") != std::string::npos) {
                EXPECT_EQ(id->name, std::optional<std::string>("My ID"));
            }
            if (option.find("chain") != std::string::npos) {
                // The unrelated certificate is expected as well, so the chain is not limited to
                // the signer's issuers. It keeps the order of chain.pem, and the signer's own
                // certificate is not repeated in it.
                ASSERT_EQ(id->chain.size(), 2u);
                EXPECT_EQ(id->chain[0].der, file("ca.der"));
                EXPECT_EQ(id->chain[1].der, file("other.der"));
            } else {
                EXPECT_TRUE(id->chain.empty());
            }
        }
        auto wrong = read_digital_id_file(der, "not it");
        // With unencrypted bags the password decrypts nothing, so the MAC is what can reject a
        // wrong one, and the failure is required here. For the other rows this block checks just
        // the kind of error, if there is one.
        if (option.find("-keypbe NONE") != std::string::npos &&
            option.find("-nomac") == std::string::npos) {
            ASSERT_FALSE(wrong.has_value());  // the MAC still guards it
        }
        if (!wrong.has_value()) {
            EXPECT_EQ(wrong.error(), SignError::wrong_password());
        }
    }
}

TEST_F(DigitalIdFiles, RsaKeyAndWrongPassword) {
    const ByteBuffer der = export_p12("", "rsa.key", "rsa.pem");
    auto id = read_digital_id_file(der, "pw");
    ASSERT_TRUE(id.has_value()) << id.error().message();
    EXPECT_TRUE(std::holds_alternative<private_key::Rsa>(id->key.variant));
    EXPECT_EQ(id->key.public_key, openssl_key(der, "").public_key);
    // An empty password is a wrong password like any other and must not be reported as a malformed
    // file.
    auto wrong = read_digital_id_file(der, "");
    ASSERT_FALSE(wrong.has_value());
    EXPECT_EQ(wrong.error(), SignError::wrong_password());
}

// With no MAC a wrong password is only caught by the decryption: about one
// in 128 unpads cleanly and leaves garbage, which must still read as a wrong
// password, not as a damaged file.
TEST_F(DigitalIdFiles, WithoutMacEveryWrongPasswordIsWrongPassword) {
    const ByteBuffer der = export_p12("-nomac");
    // At about one clean unpadding in 128, a thousand passwords should meet the case some eight
    // times. The numbered suffix makes each password different.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        auto id = read_digital_id_file(der, "wrong " + std::to_string(attempt));
        ASSERT_FALSE(id.has_value()) << attempt;
        ASSERT_EQ(id.error(), SignError::wrong_password())
            << attempt << ": " << id.error().message();
    }
    // The same bytes open with the right password, so the failures above come from the passwords
    // and not from the file.
    EXPECT_TRUE(read_digital_id_file(der, "pw").has_value());
}

TEST_F(DigitalIdFiles, KeyWithoutItsCertificate) {
    // The password is right and the key readable, so the error must name the missing certificate
    // instead of blaming the password.
    const ByteBuffer der = export_p12("-nocerts");
    auto id = read_digital_id_file(der, "pw");
    ASSERT_FALSE(id.has_value());
    EXPECT_EQ(id.error(), pkcs12_error("no certificate for the private key"));
}

TEST_F(DigitalIdFiles, DamagedFilesFailCleanly) {
    const ByteBuffer der = export_p12("");
    // Starts at length zero, so empty input is covered too. Each prefix is shorter than the file
    // and has to fail, whichever structure the cut falls in.
    for (std::size_t length = 0; length < der.size(); length += 7) {
        EXPECT_FALSE(read_digital_id_file(ByteView(der).first(length), "pw").has_value());
    }
    // The MAC covers the contents: a changed byte either fails or lies
    // outside them (the unread version) and changes nothing.
    const ByteBuffer certificate = file("id.der");
    for (std::size_t at = 0; at < der.size(); at += 13) {
        ByteBuffer flipped = der;
        // The XOR mask is not zero, so the byte is certain to change.
        flipped[at] ^= 0x5a;
        auto id = read_digital_id_file(flipped, "pw");
        if (id) {
            EXPECT_EQ(id->certificate.der, certificate) << at;
        }
    }
}

TEST(CertificatesOfItems, ParsedCertificatesInEntryOrderWithTheirEntries) {
    const auto certificate_der = [](std::string_view name) {
        testing::CertificateParts parts;
        parts.subject = testing::name_der({{"2.5.4.3", std::string(name)}});
        return parts.der();
    };
    using Kind = SafeBagEntry::Kind;
    const std::vector<SafeBagEntry> items = {
        {Kind::Certificate, SecretBytes(certificate_der("First")), std::nullopt, "a"},
        // A key entry is ignored even when its bytes are a certificate.
        {Kind::PrivateKey, SecretBytes(certificate_der("Key")), std::nullopt, std::nullopt},
        {Kind::Certificate, SecretBytes(bytes_of("broken")), std::nullopt, std::nullopt},
        {Kind::Certificate, SecretBytes(certificate_der("Second")), std::nullopt, "b"},
    };
    const std::vector<ItemCertificate> certificates = certificates_of_items(items);
    ASSERT_EQ(certificates.size(), 2u);
    EXPECT_EQ(certificate_common_name(certificates[0].certificate.subject), "First");
    // The entry is compared by address: it points into the caller's vector, so that vector must
    // outlive the result and must not reallocate meanwhile. "Second" points to index 3 because the
    // key and the broken certificate before it keep their places in the input.
    EXPECT_EQ(certificates[0].entry, &items[0]);
    EXPECT_EQ(certificate_common_name(certificates[1].certificate.subject), "Second");
    EXPECT_EQ(certificates[1].entry, &items[3]);
    EXPECT_TRUE(certificates_of_items({}).empty());
}

TEST(DigitalIdText, FormsAndFaults) {
    struct Case {
        std::string input;
        std::string message;
    };
    // Empty and blank input get as far as the DER reader and fail there as truncated. MAA= is the
    // valid Base64 of the two bytes 30 00, so in the marker cases the fault lies in the markers
    // and not in the body. MAB= differs from it in the last symbol, whose two spare bits are then
    // 01 instead of 00.
    const Case cases[] = {
        {"", "malformed data: PKCS #12: not a PKCS #12 file: truncated DER"},
        {" \n\t", "malformed data: PKCS #12: not a PKCS #12 file: truncated DER"},
        {"-----BEGIN X-----\n-----END X-----\n",
         "malformed data: PKCS #12: PEM file has an empty body"},
        {"-----BEGIN X-----\nMAA=\n", "malformed data: PKCS #12: PEM file has no END marker"},
        {"-----BEGINX-----\nMAA=\n-----END X-----",
         "malformed data: PKCS #12: PEM file has no BEGIN marker"},
        {"-----BEGIN \xff-----\nMAA=\n-----END X-----",
         "malformed data: PKCS #12: PEM file is not valid text"},
        {"MAA", "malformed data: PKCS #12: base64: Invalid padding"},
        {"MAB=", "malformed data: PKCS #12: base64: Invalid last symbol 66, offset 2."},
        {"M", "malformed data: PKCS #12: base64: Invalid input length: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto id = read_digital_id_file(bytes_of(c.input), "pw");
        ASSERT_FALSE(id.has_value());
        EXPECT_EQ(id.error().message(), c.message);
    }
    // Without the space and newline this is TWE=, which decodes to the two bytes of "Ma".
    EXPECT_EQ(decode_digital_id_text(bytes_of("TW E=\n")), bytes_of("Ma"));
    // detail() is the text without the "malformed data: " prefix that message() puts before it in
    // the cases above.
    EXPECT_EQ(decode_digital_id_text(bytes_of("TW*=")).error().detail(),
              "PKCS #12: base64: Invalid symbol 42, offset 2.");
}

}  // namespace
}  // namespace ts::sign

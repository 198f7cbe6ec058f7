// Legacy adbe.x509.rsa_sha1 signatures whose value `openssl pkeyutl` made
// over the SHA-1 digest of the range of a file written here.
#include <gtest/gtest.h>

#include "sign/cms_signed_data.hpp"
#include "sign/der_write.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"
#include "sign/test_pdf.hpp"
#include "sign/test_placeholder.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::sign {
namespace {

// A signed file together with the certificate that signed it, so that a test can put the signer on
// its trusted list.
struct Legacy {
    cos::Bytes file;
    Certificate signer;
};

// `cert` is the /Cert value written around the signer's hexadecimal DER.
Legacy legacy_file(const std::string& cert_before, const std::string& cert_after) {
    testing::ScratchDir dir;
    const auto sh = [&](const std::string& command) {
        // The parentheses make the redirection cover the whole command, so the error output of any
        // part shows in the failure text.
        const auto ran = testing::run_command("cd " + dir.file("") + " && (" + command + ") 2>&1");
        EXPECT_EQ(ran.status, 0) << command << "\n" << ran.output;
    };
    // The self-signed certificate fixes what the test expects later: a 2048-bit RSA key and the
    // common name Legacy Signer.
    sh("openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -outform DER -out cert.der -subj "
       "'/CN=Legacy Signer' -days 3650");
    const ByteBuffer der = testing::read_file_bytes(dir.file("cert.der"));
    // The certificate has to exist first, because /Cert is part of the file whose range is
    // digested. Only then can the digest be signed and the value filled into /Contents.
    const testing::Placeholder pdf = testing::placeholder_pdf(
        "/Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.x509.rsa_sha1 /M (D:20300101000000Z) "
        "/Cert " +
            cert_before + "<" + upper_hex(der) + ">" + cert_after,
        "/AcroForm << /Fields [5 0 R] >>", {"<< /FT /Sig /T (legacy) /V 4 0 R >>"});
    testing::write_file_bytes(dir.file("digest.bin"), pdf.range_digest(DigestAlgorithm::Sha1));
    // pkeyutl takes the finished digest and does not hash it again; digest:sha1 makes it wrap the
    // digest as PKCS #1 v1.5 expects, which is the scheme the check uses.
    sh("openssl pkeyutl -sign -inkey key.pem -pkeyopt digest:sha1 -in digest.bin -out value.bin");
    // The check reads an OCTET STRING from /Contents, so the bare RSA value is wrapped in one.
    const ByteBuffer value =
        der_tlv(tag::kOctetString, testing::read_file_bytes(dir.file("value.bin")));
    return {pdf.filled(value), *parse_certificate(der)};
}

std::vector<std::string> legacy_texts(const SignatureInfo& record) {
    std::vector<std::string> out;
    for (const ValidationMessage& m : record.messages) out.push_back(m.text);
    return out;
}

std::vector<SignatureInfo> validate_legacy(const cos::Bytes& file,
                                           std::span<const Certificate> trusted) {
    const cos::Document document = testing::load(ByteBuffer(file.begin(), file.end()));
    return verify_signatures_uncached(document, file, trusted);
}

TEST(LegacySignature, OpensslValuesByCertificateForm) {
    // The first form is a lone string. The second is an array where (garbage) is a string but no
    // certificate and 3 is no string at all; both are skipped, leaving the real certificate as the
    // signer.
    for (const auto& [before, after] :
         {std::pair<std::string, std::string>{"", ""}, {"[(garbage) ", " 3]"}}) {
        SCOPED_TRACE(before);
        const Legacy legacy = legacy_file(before, after);
        const std::vector<Certificate> trusted = {legacy.signer};
        const auto records = validate_legacy(legacy.file, trusted);
        ASSERT_EQ(records.size(), 1u);
        const SignatureInfo& record = records[0];
        EXPECT_EQ(record.field_name, "legacy");
        EXPECT_EQ(record.algorithm, "RSA 2048-bit with SHA-1");
        EXPECT_EQ(record.digest, DigestAlgorithm::Sha1);
        EXPECT_EQ(record.signed_by, "Legacy Signer");
        const std::vector<std::string> messages = legacy_texts(record);
        // An assertion, since the lines below index the first three messages.
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(messages[0], "The signature uses the legacy adbe.x509.rsa_sha1 format.");
        EXPECT_EQ(messages[1], kSha1Note);
        EXPECT_EQ(messages[2],
                  "This document has not been modified since this signature was applied.");
        EXPECT_EQ(record.status, SignatureStatus::Valid) << ::testing::PrintToString(messages);

        cos::Bytes altered = legacy.file;
        // Flipping one bit near the start of the file changes the digest but leaves the signature
        // value readable, so the verification answers false instead of failing with an error.
        altered[20] ^= 1;
        const auto broken = validate_legacy(altered, trusted);
        ASSERT_EQ(broken.size(), 1u);
        // The whole list is compared: a mismatch returns before the format message and the SHA-1
        // note are added.
        EXPECT_EQ(legacy_texts(broken[0]),
                  std::vector<std::string>{"The document has been altered or "
                                           "corrupted since the signature was "
                                           "applied."});
        EXPECT_EQ(broken[0].status, SignatureStatus::Invalid);
        EXPECT_TRUE(broken[0].signer_cert);
    }
}

}  // namespace
}  // namespace ts::sign

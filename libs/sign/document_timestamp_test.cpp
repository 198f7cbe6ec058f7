// Document timestamps made by `openssl ts -reply` over the byte range of a
// file written here: trusted, untrusted, and a file changed afterwards.
#include "sign/document_timestamp.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/incremental_save.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"
#include "sign/test_pdf.hpp"
#include "sign/test_placeholder.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::sign {
namespace {

// Builds a one-page PDF, has the openssl command line stamp it as a throwaway timestamp authority,
// and checks the records that validation returns. stamped_file() makes the file together with its
// root certificate, validate() parses and verifies given bytes against a trust list, and texts()
// reduces a record to its messages. The tests then vary the trust list, the page, one byte of the
// range, or what follows the end of the file.
struct Stamped {
    cos::Bytes file;
    Certificate ca;
};

// One page and an unreferenced document-timestamp dictionary whose token a
// test TSA issued for the SHA-256 digest of the range.
Stamped stamped_file() {
    const testing::Placeholder pdf = testing::placeholder_pdf(
        "/Type /DocTimeStamp /Filter /Adobe.PPKLite /SubFilter /ETSI.RFC3161");
    // The digest is taken while the token's place is still unfilled, because the token must be
    // issued over this value before filled() can insert it.
    const ByteBuffer digest = pdf.range_digest(DigestAlgorithm::Sha256);

    testing::ScratchDir dir;
    // Commands run inside the scratch directory, so the file names in them and in tsa.cnf can be
    // relative. A failing command is reported with its output but does not stop the helper.
    const auto sh = [&](const std::string& command) {
        const auto ran = testing::run_command("cd " + dir.file("") + " && (" + command + ") 2>&1");
        EXPECT_EQ(ran.status, 0) << command << "\n" << ran.output;
    };
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes";
    sh("openssl req -x509" + ec + " -keyout ca.key -out ca.pem -subj '/CN=TSA Root' -days 3650");
    sh("openssl req" + ec + " -keyout tsa.key -out tsa.csr -subj '/CN=Test TSA'");
    testing::write_file_bytes(dir.file("ext.cnf"),
                              byte_view("[tsa]\nextendedKeyUsage=critical,timeStamping\n"));
    // With -req the extensions come from ext.cnf. The signer certificate needs the critical
    // timeStamping usage, or openssl ts refuses to sign with it.
    sh("openssl x509 -req -in tsa.csr -CA ca.pem -CAkey ca.key -set_serial 9 -days 365 -extfile "
       "ext.cnf -extensions tsa -out tsa.pem");
    testing::write_file_bytes(
        dir.file("tsa.cnf"),
        byte_view(
            "[tsa]\ndefault_tsa=t\n[t]\nserial=serial\nsigner_cert=tsa.pem\nsigner_key=tsa.key\n"
            "default_policy=1.2.3.4\ndigests=sha256\nsigner_digest=sha256\n"
            "ess_cert_id_chain=no\n"));
    testing::write_file_bytes(dir.file("serial"), byte_view("01\n"));
    // -cert asks for the TSA certificate inside the token. The tests need it there, since they
    // hand validation the root and no copy of the signer.
    sh("openssl ts -query -sha256 -digest " + upper_hex(digest) + " -cert -out q.tsq");
    sh("openssl ts -reply -config tsa.cnf -queryfile q.tsq -token_out -out token.der");
    sh("openssl x509 -in ca.pem -outform DER -out ca.der");
    return {pdf.filled(testing::read_file_bytes(dir.file("token.der"))),
            *parse_certificate(testing::read_file_bytes(dir.file("ca.der")))};
}

std::vector<std::string> texts(const SignatureInfo& record) {
    std::vector<std::string> out;
    for (const ValidationMessage& m : record.messages) out.push_back(m.text);
    return out;
}

std::vector<SignatureInfo> validate(const cos::Bytes& file, std::span<const Certificate> trusted) {
    const cos::Document document = testing::load(ByteBuffer(file.begin(), file.end()));
    return verify_signatures_uncached(document, file, trusted);
}

TEST(DocumentTimestamp, OpensslTokensByTrustAndLaterChanges) {
    const Stamped stamped = stamped_file();
    const std::vector<Certificate> trusted = {stamped.ca};
    const auto valid = validate(stamped.file, trusted);
    ASSERT_EQ(valid.size(), 1u);
    EXPECT_EQ(valid[0].field_name, "DocumentTimestamp");
    EXPECT_EQ(valid[0].algorithm, "RFC 3161 timestamp (SHA-256)");
    EXPECT_EQ(valid[0].signed_by, "Test TSA");
    EXPECT_TRUE(valid[0].trusted_time);
    EXPECT_EQ(texts(valid[0]),
              (std::vector<std::string>{
                  "This document has not been modified since this timestamp was applied.",
                  "The timestamp token is valid and its authority is trusted."}));
    EXPECT_EQ(valid[0].status, SignatureStatus::Valid);

    // An empty trust list gives Unknown, not Invalid: the token itself still verifies, and
    // trusted_time stays set.
    const auto untrusted = validate(stamped.file, {});
    EXPECT_EQ(untrusted[0].status, SignatureStatus::Unknown);
    EXPECT_TRUE(untrusted[0].trusted_time);
    EXPECT_EQ(texts(untrusted[0]).back(),
              "The timestamp token is valid, but the timestamp authority is not in your list of "
              "trusted certificates.");

    // A later update that changes the page.
    cos::Document document = testing::load(ByteBuffer(stamped.file.begin(), stamped.file.end()));
    cos::Object page = cos::clone_object(*cos::get_object(document, 3));
    cos::dict_set(*page.as_dict(), "Rotate", cos::Object::integer(90));
    cos::set_object(document, 3, 0, std::move(page));
    // The update is expected to leave the stamped range intact, so the message names a change that
    // is not permitted, unlike the corruption message for an altered byte below.
    const auto changed = validate(*cos::save_update(document, {}), trusted);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].status, SignatureStatus::Invalid);
    EXPECT_EQ(texts(changed[0]).back(),
              "The document has been altered since this timestamp was applied in ways it does not "
              "permit (page content).");

    // A byte of the range altered.
    cos::Bytes altered = stamped.file;
    // Flipping one bit keeps the file's length and offsets, so the range covers the same positions
    // and its digest differs.
    altered[20] ^= 1;
    EXPECT_EQ(texts(validate(altered, trusted)[0]).back(),
              "The document has been altered or corrupted since the timestamp was applied.");
}

TEST(DocumentTimestamp, OnlyWhiteSpaceAfterTheRangeLeavesItUnmodified) {
    const Stamped stamped = stamped_file();
    const std::vector<Certificate> trusted = {stamped.ca};
    constexpr const char* kNotModified =
        "This document has not been modified since this timestamp was applied.";
    // Between them the first three tails hold all six PDF white-space characters. The third states
    // its length of 5 because its leading NUL would otherwise end the string at length 0. The last
    // adds a bare % comment, which shows nothing on the page but still counts as a change.
    const struct {
        std::string_view tail;
        bool unmodified;
    } cases[] = {
        {"\r\n", true},
        {"\r", true},
        {std::string_view("\0\t\f \n", 5), true},
        {"\r\n%\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.tail)));
        cos::Bytes file = stamped.file;
        file.insert(file.end(), c.tail.begin(), c.tail.end());
        const auto records = validate(file, trusted);
        ASSERT_EQ(records.size(), 1u);
        const std::vector<std::string> messages = texts(records[0]);
        ASSERT_FALSE(messages.empty());
        // Comparing two booleans lets one loop check both outcomes: after the % tail the first
        // message must differ from kNotModified.
        EXPECT_EQ(messages.front() == kNotModified, c.unmodified)
            << ::testing::PrintToString(messages);
    }
}

}  // namespace
}  // namespace ts::sign

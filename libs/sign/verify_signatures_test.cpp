// Validating files signed here: the status and the verdict texts of a
// trusted, an untrusted, an altered and a later-changed signature, the
// byte-range faults, and the timestamp search kept in the cache.
#include "sign/verify_signatures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "base/cancel_scope.hpp"
#include "cos/incremental_save.hpp"
#include "sign/byte_range.hpp"
#include "sign/cms_build.hpp"
#include "sign/cms_signed_data.hpp"
#include "sign/der_write.hpp"
#include "sign/self_signed.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/sign_with_key.hpp"
#include "sign/signature_checks.hpp"
#include "sign/signature_fields.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_identity.hpp"
#include "sign/test_openssl_signer.hpp"
#include "sign/test_pdf.hpp"
#include "sign/test_tsa.hpp"

namespace ts::sign {
namespace {

// Keeps the order of the messages, which the tests rely on when they compare whole lists or look
// at the first entry.
std::vector<std::string> verdict_texts(const SignatureInfo& record) {
    std::vector<std::string> out;
    for (const ValidationMessage& m : record.messages) out.push_back(m.text);
    return out;
}

// Made once per process, so the certificate a test trusts, and the issuer of the lists made by
// crl_of, belong to the key that signed the file.
const DigitalId& verify_identity() {
    static const DigitalId id = testing::p256_identity("Val Signer");
    return id;
}

// Signs a small PDF with a visible rectangle. The default date falls inside the window of the
// lists crl_of makes; tests that use certificates made on the spot pass a later date.
cos::Bytes signed_file(bool certify, std::uint8_t level,
                       const std::string& date = "D:20260101000000Z") {
    const cos::Document document = testing::load(testing::bytes_of(testing::simple_pdf(false)));
    SignOptions options;
    options.date = date;
    options.rect = std::array<double, 4>{20, 20, 120, 60};
    options.certify = certify;
    options.docmdp_level = level;
    return *sign_pdf(document, verify_identity(), options);
}

// Loads the document afresh and uses no outside cache, so a result depends on the bytes and the
// trusted list alone. The bytes lie outside the loaded document's buffer, so this goes through the
// copying overload.
std::vector<SignatureInfo> validate_all(const cos::Bytes& file,
                                        std::span<const Certificate> trusted) {
    const cos::Document document = testing::load(ByteBuffer(file.begin(), file.end()));
    return verify_signatures_uncached(document, file, trusted);
}

// These texts repeat the library's wording letter by letter; a change to a verdict there has to be
// made here too.
constexpr const char* kUnchanged =
    "This document has not been modified since this signature was applied.";
constexpr const char* kTrusted = "The signer's identity is valid.";
constexpr const char* kUnknownIdentity =
    "The signer's identity is unknown because it has not been included in your list of trusted "
    "certificates and none of its parent certificates are trusted certificates.";
constexpr const char* kClock = "Signing time is from the clock on the signer's computer.";

TEST(VerifySignatures, TrustedUntrustedAlteredAndChanged) {
    const cos::Bytes file = signed_file(false, 2);
    // The identity is trusted through its own certificate, with no authority above it.
    const std::vector<Certificate> trusted = {verify_identity().certificate};

    const auto valid = validate_all(file, trusted);
    ASSERT_EQ(valid.size(), 1u);
    EXPECT_TRUE(valid[0].is_signed);
    EXPECT_EQ(valid[0].page_index, 0u);
    EXPECT_TRUE(valid[0].visible);
    EXPECT_EQ(valid[0].signed_by, "Val Signer");
    EXPECT_EQ(valid[0].algorithm, "ECDSA P-256 with SHA-256");
    EXPECT_EQ(valid[0].revision, 2u);  // the file and the signing update
    // The signed range reaches the end of the file, as nothing has been appended yet.
    EXPECT_EQ(valid[0].signed_length, file.size());
    EXPECT_EQ(verdict_texts(valid[0]), (std::vector<std::string>{kUnchanged, kTrusted, kClock}));
    EXPECT_EQ(valid[0].status, SignatureStatus::Valid);
    EXPECT_EQ(valid[0].signing_time, (UtcDateTime{2026, 1, 1, 0, 0, 0}));

    // Without trust the signature still holds: just the identity verdict differs, and the status
    // is Unknown, not Invalid.
    const auto untrusted = validate_all(file, {});
    EXPECT_EQ(verdict_texts(untrusted[0]),
              (std::vector<std::string>{kUnchanged, kUnknownIdentity, kClock}));
    EXPECT_EQ(untrusted[0].status, SignatureStatus::Unknown);

    // A byte inside the first signed range changed.
    cos::Bytes altered = file;
    const std::string text(file.begin(), file.end());
    // Offset 13 from the slash is the second 0 of the box, so "[0 0 300" becomes "[0 4 300". The
    // length stays the same, so the file's offsets still hold and it loads.
    altered[text.find("/MediaBox [0 0 300") + 13] = '4';
    const auto broken = validate_all(altered, trusted);
    ASSERT_EQ(broken.size(), 1u);
    // One message in all: once the digest fails, no verdict on identity or signing time is given.
    EXPECT_EQ(verdict_texts(broken[0]),
              (std::vector<std::string>{"The document has been altered or corrupted since the "
                                        "signature was applied."}));
    EXPECT_EQ(broken[0].status, SignatureStatus::Invalid);

    // White space after the signed range is no change; a later update is.
    cos::Bytes padded = file;
    for (char c : std::string("\r\n ")) padded.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(verdict_texts(validate_all(padded, trusted)[0])[0], kUnchanged);
}

TEST(VerifySignatures, ChangesAfterACertification) {
    // Level 1 permits no changes to the document, so a comment is enough to break it.
    const cos::Bytes file = signed_file(true, 1);
    cos::Document document = testing::load(ByteBuffer(file.begin(), file.end()));
    // A comment on the page: its /Annots gains a text annotation.
    cos::Dictionary annotation;
    cos::dict_set(annotation, "Type", cos::name_object("Annot"));
    cos::dict_set(annotation, "Subtype", cos::name_object("Text"));
    cos::dict_set(annotation, "Rect",
                  cos::Object(cos::Array{cos::Object::integer(0), cos::Object::integer(0),
                                         cos::Object::integer(9), cos::Object::integer(9)}));
    const std::uint32_t number = cos::add_object(document, std::move(annotation));
    // The loaded object is cloned before it is edited, then put back under its number with
    // set_object.
    cos::Object page = cos::clone_object(*cos::get_object(document, 3));
    // /Annots may be a reference, so it is resolved and copied. The entries already there are kept
    // and the new one is added after them.
    cos::Array annots =
        *cos::resolve_object(document, *cos::dict_get(*page.as_dict(), "Annots"))->as_array();
    annots.push_back(cos::Object(cos::Reference{number, 0}));
    cos::dict_set(*page.as_dict(), "Annots", cos::Object(std::move(annots)));
    cos::set_object(document, 3, 0, std::move(page));
    // The update is appended, so the signed bytes stay as they were. What is judged is the change,
    // not a failed digest.
    const cos::Bytes updated = *cos::save_update(document, {});
    const std::vector<Certificate> trusted = {verify_identity().certificate};
    const auto records = validate_all(updated, trusted);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].certification);
    EXPECT_EQ(records[0].mdp_permission, 1);
    // The verdict names the kind of change, and that name fills the message's placeholder below.
    EXPECT_EQ(records[0].changes, (ChangeVerdict{ChangeVerdict::Kind::NotPermitted, {"comments"}}));
    EXPECT_EQ(verdict_texts(records[0])[0],
              "The document has been altered since this signature was applied in ways it does not "
              "permit (comments).");
    // Invalid although the signer is trusted and the signed bytes are intact.
    EXPECT_EQ(records[0].status, SignatureStatus::Invalid);
}

TEST(VerifySignatures, ByteRangeFaults) {
    const cos::Bytes file = signed_file(false, 2);
    const std::string text(file.begin(), file.end());
    const std::size_t at = text.find("/ByteRange [");
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = text.find(']', at);
    // In turn: a negative length, three numbers instead of four, a start at 10 instead of 0, a gap
    // of a single byte from 100 to 101, and a gap from 99 to 200 that is not where the contents
    // lie.
    const struct {
        const char* range;
        const char* message;
    } cases[] = {
        {"0 -1 200 50", "The signature has no valid byte range."},
        {"0 100 200", "The signature has no valid byte range."},
        {"10 100 200 50", "The signature's byte range does not match the file."},
        {"0 100 101 50", "The signature's byte range does not match the file."},
        {"0 99 200 50", "The signature's byte range does not exclude exactly its contents."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        std::string changed = text;
        std::string replacement = c.range;
        // The text "/ByteRange [" is 12 characters long, so at + 12 is the first one inside the
        // brackets. Padding with spaces to the old width keeps the offsets of everything behind
        // it; a longer range would be cut off here.
        replacement.resize(end - at - 12, ' ');
        changed.replace(at + 12, end - at - 12, replacement);
        const auto records = validate_all(cos::Bytes(changed.begin(), changed.end()), {});
        ASSERT_EQ(records.size(), 1u);
        // A faulty range ends the check with this one message, so the empty list of trusted
        // certificates plays no part.
        EXPECT_EQ(verdict_texts(records[0]), std::vector<std::string>{c.message});
        EXPECT_EQ(records[0].status, SignatureStatus::Invalid);
    }
}

TEST(VerifySignatures, TheTimestampSearchIsKeptWhileOnlyDictionariesChange) {
    const cos::Bytes file = signed_file(false, 2);
    cos::Document document = testing::load(ByteBuffer(file.begin(), file.end()));
    SignatureValidationCache cache;
    EXPECT_TRUE(find_document_timestamps(document, cache).empty());
    // An empty result is remembered too, as a scan that found nothing.
    ASSERT_TRUE(cache.timestamp_scan);
    cos::add_object(document, cos::Object(cos::Dictionary{}));
    EXPECT_TRUE(find_document_timestamps(document, cache).empty());
    ASSERT_TRUE(cache.timestamp_scan);
    // A new plain dictionary keeps the scan and is noted as one changed number, to be looked at
    // without a full search.
    EXPECT_EQ(cache.timestamp_scan->changed_numbers.size(), 1u);
    cos::add_object(document, cos::Object(cos::new_stream({}, cos::Bytes{'x'})));
    EXPECT_TRUE(find_document_timestamps(document, cache).empty());
    // Adding a stream drops the scan. The search still gives its answer, but does not keep it.
    EXPECT_FALSE(cache.timestamp_scan);
}

TEST(VerifySignatures, ACancelledOpenEndsTheWalksOverEveryObjectAndKeepsNothing) {
    const cos::Bytes file = signed_file(false, 2);
    const cos::Document document = testing::load(ByteBuffer(file.begin(), file.end()));
    // Shows that there is a field to find, so the empty list at the end comes from the
    // cancellation.
    ASSERT_FALSE(list_signature_fields(document).empty());
    const std::atomic<bool> cancelled{true};
    // The scope is given the flag's address, so the flag is declared first and outlives it.
    const base::CancelScope scope(&cancelled);
    SignatureValidationCache cache;
    EXPECT_TRUE(find_document_timestamps(document, cache).empty());
    // The flag is set before the search starts, so not one object is loaded.
    EXPECT_EQ(cache.timestamp_search_loads.load(), 0u);
    // A search cut short must not be taken for a complete one later.
    EXPECT_FALSE(cache.timestamp_scan);
    EXPECT_TRUE(list_signature_fields(document).empty());
}

}  // namespace
}  // namespace ts::sign

namespace ts::sign {
namespace {

// A file with an unsigned signature field, signed by `mutool sign` with a
// leaf certificate issued by a test CA.
struct MutoolSignedFile {
    cos::Bytes file;
    Certificate ca;
    Certificate leaf;
    // What mutool itself says of the signed file, as a second opinion on it.
    std::string verify_output;
};

// Builds keys, certificates and the file with the openssl and mutool programs, which must be
// installed. The scratch directory goes out of scope on return, so everything needed later is read
// into the result first.
MutoolSignedFile mutool_signed_file() {
    testing::ScratchDir dir;
    // Error output is merged into the returned text, so a failing command shows its reason. A
    // failure is recorded without stopping, so the commands after it still run.
    const auto sh = [&](const std::string& command) {
        const auto ran = testing::run_command("cd " + dir.file("") + " && (" + command + ") 2>&1");
        EXPECT_EQ(ran.status, 0) << command << "\n" << ran.output;
        return ran.output;
    };
    // RSA: mutool sizes its placeholder from a trial signature, which an
    // ECDSA value of another length can overflow.
    const std::string rsa = " -newkey rsa:2048 -nodes";
    sh("openssl req -x509" + rsa + " -keyout ca.key -out ca.pem -subj '/CN=Test Root' -days 3650");
    sh("openssl req" + rsa + " -keyout leaf.key -out leaf.csr -subj '/CN=Mutool Signer'");
    // The root signs the leaf, which makes a chain of two certificates for the trust cases.
    sh("openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -set_serial 7 -days 365 -out "
       "leaf.pem");
    // The container also holds the root, yet the resulting signature carries the leaf alone, as
    // the chain lengths in the test show.
    sh("openssl pkcs12 -export -inkey leaf.key -in leaf.pem -certfile ca.pem -out leaf.p12 "
       "-passout pass:pw");
    // One page with an unsigned signature field merged with its widget (object 5).
    cos::testing::PdfBuilder pdf("%PDF-1.7\n");
    // The field is named in the form here and in the page's /Annots below; the second listing is
    // what gives its record a page index.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R "
               "/Annots [5 0 R] >>");
    pdf.stream(4, "", "0 0 1 rg 0 0 10 10 re f");
    pdf.object(5,
               "<< /FT /Sig /T (sig) /Type /Annot /Subtype /Widget /Rect [20 100 200 150] "
               "/P 3 0 R /F 4 >>");
    // /Size is one more than the highest object number: five objects and the free entry 0.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R"));
    testing::write_file_bytes(dir.file("in.pdf"), byte_view(pdf.str()));
    // The last argument is the object number of the signature field.
    sh("mutool sign -s leaf.p12 -P pw -o out.pdf in.pdf 5");
    MutoolSignedFile out;
    const ByteBuffer bytes = testing::read_file_bytes(dir.file("out.pdf"));
    out.file.assign(bytes.begin(), bytes.end());
    // Checked by mutool before validation here, so a file that went wrong in signing can be told
    // from a wrong verdict.
    out.verify_output = sh("mutool sign -v out.pdf");
    sh("openssl x509 -in ca.pem -outform DER -out ca.der && openssl x509 -in leaf.pem -outform DER "
       "-out leaf.der");
    out.ca = *parse_certificate(testing::read_file_bytes(dir.file("ca.der")));
    out.leaf = *parse_certificate(testing::read_file_bytes(dir.file("leaf.der")));
    return out;
}

TEST(VerifySignatures, MutoolSignedFilesByTrust) {
    const MutoolSignedFile made = mutool_signed_file();
    ASSERT_FALSE(made.file.empty());
    EXPECT_NE(made.verify_output.find("unchanged since signing"), std::string::npos);
    // With the root trusted, the chain grows to 2 because the root comes from the trusted list.
    // With the leaf itself trusted it ends there, at 1.
    const struct {
        const char* name;
        std::vector<Certificate> trusted;
        SignatureStatus status;
        std::size_t chain;  // mutool's signature carries the signer's certificate alone
    } cases[] = {
        {"nothing trusted", {}, SignatureStatus::Unknown, 1},
        {"root trusted", {made.ca}, SignatureStatus::Valid, 2},
        {"signer trusted", {made.leaf}, SignatureStatus::Valid, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto records = validate_all(made.file, c.trusted);
        ASSERT_EQ(records.size(), 1u);
        const SignatureInfo& record = records[0];
        EXPECT_EQ(record.subfilter, "adbe.pkcs7.detached");
        EXPECT_EQ(record.signed_by, "Mutool Signer");
        EXPECT_EQ(record.status, c.status) << ::testing::PrintToString(verdict_texts(record));
        // The same in all three cases: trust decides the status, not whether the file was
        // modified.
        EXPECT_EQ(record.changes.kind, ChangeVerdict::Kind::NotModified);
        EXPECT_EQ(record.chain.size(), c.chain);
        EXPECT_EQ(record.page_index, 0u);
        // The /Rect of object 5, already in normal order.
        EXPECT_EQ(record.rect, (std::array<double, 4>{20, 100, 200, 150}));
    }
}

}  // namespace
}  // namespace ts::sign

namespace ts::sign {
namespace {

// A CMS signature by `identity()` written element by element, whose signed
// attributes hold contentType and, when given, messageDigest.
ByteBuffer hand_made_cms(std::optional<ByteBuffer> message_digest) {
    std::vector<ByteBuffer> attributes = {
        der_attribute("1.2.840.113549.1.9.3", der_oid("1.2.840.113549.1.7.1"))};
    // Leaving the digest out gives a signature that is correct over its attributes but says
    // nothing about the file.
    if (message_digest) {
        attributes.push_back(
            der_attribute("1.2.840.113549.1.9.4", der_tlv(tag::kOctetString, *message_digest)));
    }
    const ByteBuffer signed_attributes = der_set_of(attributes);
    // The signature covers the attributes in their plain SET encoding, as CMS requires, so it is
    // made before the tag is changed.
    const ByteBuffer value =
        *sign_with_private_key(verify_identity().key, DigestAlgorithm::Sha256, signed_attributes);
    ByteBuffer implicit = signed_attributes;
    // Inside the signer's structure the same bytes carry the implicit context tag 0 in place of
    // the SET tag. Just the first byte differs; length and content stay.
    implicit[0] = 0xA0;
    const Certificate& certificate = verify_identity().certificate;
    const ByteBuffer sha256 = der_algorithm_identifier("2.16.840.1.101.3.4.2.1");
    // Version, signer named by issuer and serial, digest algorithm, signed attributes, signature
    // algorithm and value, in the order CMS fixes.
    const ByteBuffer signer_info = der_sequence(
        {der_integer(ByteBuffer{1}),
         der_sequence({certificate.issuer.der, der_tlv(tag::kInteger, certificate.serial)}), sha256,
         implicit, signing_algorithm_identifier(verify_identity().key, DigestAlgorithm::Sha256),
         der_tlv(tag::kOctetString, value)});
    // The content element holds its type and no data, so the signature is detached and the signed
    // bytes come from the PDF.
    const ByteBuffer signed_data =
        der_sequence({der_integer(ByteBuffer{1}), der_set_of({sha256}),
                      der_sequence({der_oid("1.2.840.113549.1.7.1")}),
                      der_tlv(0xA0, certificate.der), der_set_of({signer_info})});
    return der_sequence({der_oid("1.2.840.113549.1.7.2"), der_tlv(0xA0, signed_data)});
}

// The signed file with its /Contents replaced.
cos::Bytes with_contents(const cos::Bytes& file,
                         const std::function<ByteBuffer(ByteView, ByteView)>& make) {
    std::string text(file.begin(), file.end());
    // The opening bracket stands at offset 10 of "/Contents <", so open is the index of "<"
    // itself.
    const std::size_t open = text.find("/Contents <") + 10;
    const std::size_t close = text.find('>', open);
    const ByteView bytes(file);
    // The callback gets the bytes before "<" and those after ">", the same two ranges the file's
    // /ByteRange covers, so it can hash or sign them. Neither is altered by the replacement.
    const ByteBuffer cms = make(bytes.first(open), bytes.subspan(close + 1));
    std::string hex = upper_hex(cms);
    // The space between the brackets is fixed. A longer value would be cut by the resize below, so
    // it fails here first.
    EXPECT_LE(hex.size(), close - open - 1);
    // Filling up with zeros keeps the width, so the byte range and the cross-reference offsets
    // stay right.
    hex.resize(close - open - 1, '0');
    text.replace(open + 1, hex.size(), hex);
    return cos::Bytes(text.begin(), text.end());
}

TEST(SignatureContents, DecodeTwoDigitsAByteSkippingOnlyWhiteSpace) {
    // An odd last digit is a high nibble, so "abc" gives AB C0, and white space alone gives an
    // empty value, not a failure. The literal with the NUL is split because the digits after "\0"
    // would join the octal escape; its length of 5 is given so that the view does not end at the
    // NUL.
    const struct {
        std::string_view text;
        std::optional<std::string> hex;
    } cases[] = {
        {"30 0a\r\n\t\fFf", "30 0a ff"},
        {"abc", "ab c0"},
        {" \n", ""},
        {std::string_view("30\0"
                          "0a",
                          5),
         std::nullopt},
        {"30 g0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        const auto decoded = decode_signature_contents(byte_view(c.text));
        // Stops here when the outcomes differ, so that neither optional is read while empty.
        ASSERT_EQ(decoded.has_value(), c.hex.has_value());
        if (decoded) {
            EXPECT_EQ(*decoded, testing::hex(*c.hex));
        }
    }
}

TEST(VerifySignatures, SignatureContentsAsHexadecimal) {
    const cos::Bytes file = signed_file(false, 2);
    const std::string text(file.begin(), file.end());
    const std::size_t open = text.find("/Contents <") + 10;
    const std::size_t close = text.find('>', open);
    const std::string digits = text.substr(open + 1, close - open - 1);
    // Counts the digits up to the last one that is not 0. A zero that ends the value itself is
    // dropped too, but the padding puts it back.
    const std::size_t used = digits.find_last_not_of('0') + 1;
    // The value's digits rewritten, padded back to the placeholder's width.
    const auto with_digits = [&](std::string replaced) {
        // Inserted white space makes the value longer, so it has to fit in the space the zeros
        // took up.
        EXPECT_LE(replaced.size(), digits.size());
        replaced.resize(digits.size(), '0');
        std::string changed = text;
        changed.replace(open + 1, digits.size(), replaced);
        return cos::Bytes(changed.begin(), changed.end());
    };
    std::string spaced;
    // Pairs are kept whole. A space follows most of them, and the other four white-space
    // characters follow the pairs at 0, 64, 128 and so on, so the reader meets all five.
    for (std::size_t i = 0; i < used; i += 2)
        spaced += digits.substr(i, 2) + (i % 64 ? " " : "\r\n\t\f");
    std::string lower = digits.substr(0, used);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string odd = digits;
    odd.back() = ' ';  // one padding digit less: the last byte is its high nibble, 0
    // The object reader takes NUL for white space; the contents reader does not.
    std::string nul = digits;
    // Halfway through the used digits, so the byte lies in the value and not in its padding.
    nul[used / 2] = '\0';
    const struct {
        const char* name;
        cos::Bytes file;
        bool readable;
    } cases[] = {
        {"white space between digits", with_digits(spaced), true},
        {"lower case", with_digits(lower), true},
        {"an odd number of digits", with_digits(odd), true},
        {"a NUL byte between digits", with_digits(nul), false},
    };
    const std::vector<Certificate> trusted = {verify_identity().certificate};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto records = validate_all(c.file, trusted);
        ASSERT_EQ(records.size(), 1u);
        if (c.readable) {
            // Valid, not merely readable: the rewritten digits must decode to the very same value
            // for the signature to hold.
            EXPECT_EQ(records[0].status, SignatureStatus::Valid)
                << ::testing::PrintToString(verdict_texts(records[0]));
        } else {
            // Contents that cannot be decoded end the check with this one message.
            EXPECT_EQ(verdict_texts(records[0]),
                      std::vector<std::string>{"The signature contents are not hexadecimal."});
            EXPECT_EQ(records[0].status, SignatureStatus::Invalid);
        }
    }
}

TEST(VerifySignatures, OnlyWhiteSpaceAfterTheSignedRangeLeavesItUnmodified) {
    const cos::Bytes file = signed_file(false, 2);
    const std::vector<Certificate> trusted = {verify_identity().certificate};
    // The last tail is an empty comment line. It alters no object, yet it is more than white space
    // and so counts as a change.
    const struct {
        std::string_view tail;
        bool unmodified;
    } cases[] = {
        {"\r\n", true},
        {"\r", true},
        {" \r\n", true},
        {"\r\n%\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.tail)));
        cos::Bytes changed = file;
        changed.insert(changed.end(), c.tail.begin(), c.tail.end());
        const auto records = validate_all(changed, trusted);
        ASSERT_EQ(records.size(), 1u);
        const std::vector<std::string> messages = verdict_texts(records[0]);
        ASSERT_FALSE(messages.empty());
        // Compared as a truth value, so the case marked false demands a different first message.
        EXPECT_EQ(messages.front() == kUnchanged, c.unmodified)
            << ::testing::PrintToString(messages);
    }
}

TEST(VerifySignatures, SignedAttributesWithoutMessageDigestBindNothing) {
    const cos::Bytes file = signed_file(false, 2);
    const std::vector<Certificate> trusted = {verify_identity().certificate};
    // The counterpart: the same hand-made structure with the right digest is valid, so the failure
    // below comes from the missing attribute and not from the way the value is built.
    const cos::Bytes bound = with_contents(file, [](ByteView first, ByteView second) {
        return hand_made_cms(compute_digest(DigestAlgorithm::Sha256, {first, second}));
    });
    EXPECT_EQ(validate_all(bound, trusted)[0].status, SignatureStatus::Valid);
    // The signature over the attributes is genuine here as well; it has to be refused because
    // nothing in it ties it to the file.
    const cos::Bytes unbound =
        with_contents(file, [](ByteView, ByteView) { return hand_made_cms(std::nullopt); });
    const auto records = validate_all(unbound, trusted);
    EXPECT_EQ(records[0].status, SignatureStatus::Invalid);
    EXPECT_EQ(verdict_texts(records[0]),
              std::vector<std::string>{"The signature could not be read "
                                       "(malformed data: CMS: messageDigest)."});
}

}  // namespace
}  // namespace ts::sign

namespace ts::sign {
namespace {

// A CRL from the signer's own (self-signed) certificate with `count` entries
// of other serials, and the signer's serial too when asked.
ByteBuffer crl_of(std::uint32_t count, bool list_signer) {
    std::vector<ByteBuffer> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Serials are three bytes, the lower two counting: entry 300 is 40 01 2C. The leading 0x40
        // keeps the integer positive and its length the same for each entry.
        entries.push_back(
            der_sequence({der_integer(ByteBuffer{0x40, static_cast<std::uint8_t>(i >> 8),
                                                 static_cast<std::uint8_t>(i)}),
                          der_time({2025, 6, 1, 0, 0, 0})}));
    }
    // The signer's entry comes last, so a reader has to get through the whole list to find it.
    if (list_signer) {
        entries.push_back(
            der_sequence({der_tlv(tag::kInteger, verify_identity().certificate.serial),
                          der_time({2025, 6, 1, 0, 0, 0})}));
    }
    // The same identifier goes inside the signed part and beside the signature, where X.509
    // requires the two to agree.
    const ByteBuffer algorithm =
        signing_algorithm_identifier(verify_identity().key, DigestAlgorithm::Sha256);
    // The issuer is the signer's own subject, as its certificate is self-signed. The window from
    // December 2025 to February 2026 holds the default signing date, and the entries' revocation
    // dates in June 2025 lie before it.
    const ByteBuffer tbs = der_sequence(
        {der_integer(ByteBuffer{1}), algorithm, verify_identity().certificate.subject.der,
         der_time({2025, 12, 1, 0, 0, 0}), der_time({2026, 2, 1, 0, 0, 0}), der_sequence(entries)});
    const ByteBuffer value =
        *sign_with_private_key(verify_identity().key, DigestAlgorithm::Sha256, tbs);
    return der_sequence({tbs, algorithm, der_bit_string(value)});
}

// The signed file with a security store whose /CRLs lists one stream
// `references` times.
cos::Bytes with_revocation_data(const cos::Bytes& file, const char* key, const ByteBuffer& data,
                                std::size_t references) {
    cos::Document document = testing::load(ByteBuffer(file.begin(), file.end()));
    // The data is stored once; the list below repeats a reference to it.
    const std::uint32_t stream = cos::add_object(
        document, cos::Object(cos::new_stream({}, cos::Bytes(data.begin(), data.end()))));
    // Many references to one stream make a store with many entries from a file that stays small.
    cos::Array list(references, cos::Object(cos::Reference{stream, 0}));
    const std::uint32_t list_number = cos::add_object(document, cos::Object(std::move(list)));
    cos::Dictionary dss;
    cos::dict_set(dss, key, cos::Object(cos::Reference{list_number, 0}));
    const std::uint32_t dss_number = cos::add_object(document, std::move(dss));
    // The catalog is found through the trailer, then cloned and given its /DSS entry, which leaves
    // its other entries alone.
    const std::uint32_t root = cos::trailer_root_ref(document.trailer)->number;
    cos::Object catalog = cos::clone_object(*cos::get_object(document, root));
    cos::dict_set(*catalog.as_dict(), "DSS", cos::Object(cos::Reference{dss_number, 0}));
    cos::set_object(document, root, 0, std::move(catalog));
    // Appended after the signature, as a store added later would be. The signed bytes do not
    // change.
    return *cos::save_update(document, {});
}

TEST(VerifySignatures, ACrlInTheSecurityStoreByWhetherItListsTheSigner) {
    // Both lists hold three other serials, so a list with entries is not by itself a revocation.
    const struct {
        bool lists_signer;
        const char* message;
        SignatureStatus status;
    } cases[] = {
        {true, "The signer's certificate has been revoked (CRL, 2025.06.01 00:00:00 UTC).",
         SignatureStatus::Invalid},
        {false,
         "The document's embedded revocation information shows that the signer's certificate "
         "has not been revoked.",
         SignatureStatus::Valid},
    };
    const std::vector<Certificate> trusted = {verify_identity().certificate};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lists_signer);
        const auto records = validate_all(
            with_revocation_data(signed_file(false, 2), "CRLs", crl_of(3, c.lists_signer), 1),
            trusted);
        ASSERT_EQ(records.size(), 1u);
        const std::vector<std::string> messages = verdict_texts(records[0]);
        // Searched for anywhere in the messages, since the other verdicts stand around it.
        EXPECT_NE(std::ranges::find(messages, c.message), messages.end())
            << ::testing::PrintToString(messages);
        EXPECT_EQ(records[0].status, c.status);
    }
}

TEST(VerifySignatures, OneLargeCrlReferencedOftenIsReadWithinTheBudget) {
    // With more than two million bytes per list, reading it anew for each of the 100,000
    // references would come to over 200 GB.
    const ByteBuffer crl = crl_of(95'000, false);
    ASSERT_GT(crl.size(), 2'000'000u);
    const cos::Bytes updated = with_revocation_data(signed_file(false, 2), "CRLs", crl, 100'000);

    const std::vector<Certificate> trusted = {verify_identity().certificate};
    // Building and signing the file are left out of the time; loading and validating it are
    // included.
    const auto started = std::chrono::steady_clock::now();
    const auto records = validate_all(updated, trusted);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(records.size(), 1u);
    const std::vector<std::string> messages = verdict_texts(records[0]);
    EXPECT_NE(std::ranges::find(messages,
                                "The document's embedded revocation information shows that "
                                "the signer's certificate has not been revoked."),
              messages.end());
    // Staying within the budget must not cost the answer: the list is still read and used.
    EXPECT_EQ(records[0].status, SignatureStatus::Valid);
    EXPECT_LT(elapsed, std::chrono::seconds(1));
}

}  // namespace
}  // namespace ts::sign

namespace ts::sign {
namespace {

// A PDF date one hour from now: after the notBefore of a certificate
// openssl makes now, so that its validity holds at the signing time.
std::string pdf_date_in_an_hour() {
    const std::time_t later = std::time(nullptr) + 3600;
    std::tm utc{};
    // Converted to UTC, to match the Z at the end of the text.
    gmtime_r(&later, &utc);
    char text[32];
    // The text has 17 characters, such as D:20260101130000Z, so it fits the buffer with its ending
    // zero.
    std::strftime(text, sizeof text, "D:%Y%m%d%H%M%SZ", &utc);
    return text;
}

TEST(VerifySignatures, OpensslCmsValuesInThePlaceholder) {
    // The options go to the signing command. The note is the extra message expected in front of
    // the verdicts for values that are readable but unusual.
    const struct {
        const char* name;
        const char* newkey;
        const char* options;
        const char* algorithm;
        std::optional<std::string_view> note;
    } cases[] = {
        {"RSA-PSS", "-newkey rsa:2048", "-keyopt rsa_padding_mode:pss", "RSA 2048-bit with SHA-256",
         std::nullopt},
        {"brainpoolP512r1", "-newkey ec -pkeyopt ec_paramgen_curve:brainpoolP512r1", "",
         "ECDSA brainpoolP512r1 with SHA-256", std::nullopt},
        {"no signed attributes", "-newkey rsa:2048", "-noattr", "RSA 2048-bit with SHA-256",
         std::nullopt},
        {"BER outer length", "-newkey rsa:2048", "", "RSA 2048-bit with SHA-256", kCmsBerNote},
        {"SHA-1", "-newkey rsa:2048", "-md sha1", "RSA 2048-bit with SHA-1", kSha1Note},
    };
    // Signed once to get a file with a byte range and a placeholder; each case then replaces the
    // value in it. The date is part of the signed bytes and so has to be right from the start.
    const cos::Bytes file = signed_file(false, 2, pdf_date_in_an_hour());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchDir dir;
        const auto sh = [&](const std::string& command) {
            const auto ran =
                testing::run_command("cd " + dir.file("") + " && (" + command + ") 2>&1");
            EXPECT_EQ(ran.status, 0) << command << "\n" << ran.output;
        };
        // Self-signed, so trusting this certificate directly is enough for a valid identity.
        sh(std::string("openssl req -x509 -nodes -subj '/CN=Osl Signer' -days 30 ") + c.newkey +
           " -keyout k.pem -out c.pem && openssl x509 -in c.pem -outform DER -out c.der");
        const cos::Bytes placed = with_contents(file, [&](ByteView first, ByteView second) {
            // The two ranges joined are exactly what a detached signature in this file has to
            // cover.
            ByteBuffer content(first.begin(), first.end());
            content.insert(content.end(), second.begin(), second.end());
            testing::write_file_bytes(dir.file("content"), content);
            // Without -binary openssl would convert line endings before signing, and the digest
            // would not match the file's bytes.
            sh(std::string("openssl cms -sign -binary -outform DER -in content -signer c.pem "
                           "-inkey k.pem -out s.der ") +
               c.options);
            ByteBuffer der = testing::read_file_bytes(dir.file("s.der"));
            if (c.note != kCmsBerNote) return der;
            // openssl's -stream embeds the content, so the outer SEQUENCE's
            // long-form length becomes an indefinite one here.
            EXPECT_EQ(der.at(1), 0x82);
            // The old header is four bytes, 30 82 and two of length. Two bytes with the indefinite
            // form replace it and two zero bytes close the value, so the size is unchanged and the
            // content is copied as it is.
            ByteBuffer ber = {0x30, 0x80};
            ber.insert(ber.end(), der.begin() + 4, der.end());
            ber.insert(ber.end(), {0x00, 0x00});
            return ber;
        });
        const std::vector<Certificate> trusted = {
            *parse_certificate(testing::read_file_bytes(dir.file("c.der")))};
        const auto records = validate_all(placed, trusted);
        ASSERT_EQ(records.size(), 1u);
        const SignatureInfo& record = records[0];
        EXPECT_EQ(record.status, SignatureStatus::Valid)
            << ::testing::PrintToString(verdict_texts(record));
        EXPECT_EQ(record.algorithm, c.algorithm);
        EXPECT_EQ(record.signed_by, "Osl Signer");
        // A reading note leads, then the verdicts of a sound signature.
        std::vector<std::string> expected = {kUnchanged, kTrusted, kClock};
        // The note goes to the front and the usual three verdicts follow, which shows that it does
        // not lower the status.
        if (c.note) expected.insert(expected.begin(), std::string(*c.note));
        EXPECT_EQ(verdict_texts(record), expected);
    }
}

}  // namespace
}  // namespace ts::sign

namespace ts::sign {
namespace {

// The installed openssl cannot write Ed25519 CMS: the value is assembled
// here around the signature `openssl pkeyutl` makes of the signed attributes.
TEST(VerifySignatures, AnEd25519ValueInThePlaceholder) {
    const cos::Bytes file = signed_file(false, 2, pdf_date_in_an_hour());
    // The signed bytes are known only inside the callback, so the signer is made there. It is kept
    // outside because its certificate is needed afterwards.
    std::optional<testing::OpenSslSigner> signer;
    const cos::Bytes placed = with_contents(file, [&](ByteView first, ByteView second) {
        std::string content(first.begin(), first.end());
        content.append(second.begin(), second.end());
        signer.emplace("-newkey ed25519", content, "/CN=Osl Signer");
        EXPECT_TRUE(signer->ok());
        return testing::ed25519_cms(*signer, content, true);
    });
    // The callback has run by now, as with_contents calls it before returning, so the optional
    // holds a signer.
    const std::vector<Certificate> trusted = {*parse_certificate(signer->certificate_der())};
    const auto records = validate_all(placed, trusted);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].status, SignatureStatus::Valid)
        << ::testing::PrintToString(verdict_texts(records[0]));
    EXPECT_EQ(records[0].algorithm, "Ed25519 with SHA-512");
    EXPECT_EQ(verdict_texts(records[0]), (std::vector<std::string>{kUnchanged, kTrusted, kClock}));

    // Changing one byte of the signed range breaks it.
    cos::Bytes altered = placed;
    // Byte 20 lies near the start of the file, well before the contents. Flipping a bit is sure to
    // change it, whatever its value.
    altered[20] ^= 1;
    EXPECT_EQ(validate_all(altered, trusted)[0].status, SignatureStatus::Invalid);
}

// A leaf of a test CA signs through openssl cms (no signed attributes, so
// the validation time is the /M an hour ahead, inside the response's
// window); the security store holds an openssl OCSP response about it.
TEST(VerifySignatures, AnOcspResponseInTheSecurityStore) {
    // The lines are in the format of openssl's certificate index, separated by tabs: state,
    // expiry, revocation date, serial, file and subject. V leaves the revocation date empty; R
    // gives 1 June 2025, which is before the signing time.
    const struct {
        const char* name;
        const char* index_line;
        SignatureStatus status;
        const char* message;
    } cases[] = {
        {"good", "V\t301231000000Z\t\t07\tunknown\t/CN=Leaf", SignatureStatus::Valid,
         "The document's embedded revocation information shows that the signer's certificate has "
         "not been revoked."},
        {"revoked before signing", "R\t301231000000Z\t250601000000Z\t07\tunknown\t/CN=Leaf",
         SignatureStatus::Invalid,
         "The signer's certificate has been revoked (OCSP, 2025.06.01 00:00:00 UTC)."},
    };
    const cos::Bytes file = signed_file(false, 2, pdf_date_in_an_hour());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchDir dir;
        const auto sh = [&](const std::string& command) {
            const auto ran =
                testing::run_command("cd " + dir.file("") + " && (" + command + ") 2>&1");
            EXPECT_EQ(ran.status, 0) << command << "\n" << ran.output;
        };
        const std::string key = " -newkey rsa:2048 -nodes";
        sh("openssl req -x509" + key + " -keyout ca.key -out ca.pem -subj /CN=Root -days 30");
        sh("openssl req" + key + " -keyout leaf.key -out leaf.csr -subj /CN=Leaf");
        // The serial 7 has to match the 07 in the index line, as that is how the response finds
        // the certificate.
        sh("openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -set_serial 7 -days 30 "
           "-out leaf.pem");
        sh(std::string("printf '") + c.index_line + "\\n' > index.txt");
        // The authority signs the response itself, so no separate responder certificate has to be
        // judged. The window of 30 days includes the signing time an hour ahead.
        sh("openssl ocsp -index index.txt -rsigner ca.pem -rkey ca.key -CA ca.pem -issuer ca.pem "
           "-cert leaf.pem -ndays 30 -respout r.der");
        sh("openssl x509 -in ca.pem -outform DER -out ca.der");
        const cos::Bytes placed = with_contents(file, [&](ByteView first, ByteView second) {
            ByteBuffer content(first.begin(), first.end());
            content.insert(content.end(), second.begin(), second.end());
            testing::write_file_bytes(dir.file("content"), content);
            sh("openssl cms -sign -binary -noattr -outform DER -in content -signer leaf.pem "
               "-inkey leaf.key -certfile ca.pem -out s.der");
            return testing::read_file_bytes(dir.file("s.der"));
        });
        // The store is added after the value is in place, so the digest made above still fits the
        // signed ranges.
        const cos::Bytes stored =
            with_revocation_data(placed, "OCSPs", testing::read_file_bytes(dir.file("r.der")), 1);
        // The root alone is trusted, so the leaf is reached through its chain.
        const std::vector<Certificate> trusted = {
            *parse_certificate(testing::read_file_bytes(dir.file("ca.der")))};
        const auto records = validate_all(stored, trusted);
        ASSERT_EQ(records.size(), 1u);
        const std::vector<std::string> got = verdict_texts(records[0]);
        EXPECT_EQ(records[0].status, c.status) << ::testing::PrintToString(got);
        // Exactly once: the answer about the certificate must not be repeated.
        EXPECT_EQ(std::ranges::count(got, std::string(c.message)), 1)
            << ::testing::PrintToString(got);
    }
}

}  // namespace
}  // namespace ts::sign

namespace ts::sign {
namespace {

// A signature with a token from an openssl TSA embedded: with the authority
// trusted its time is the trusted time; without, the signer's clock is used.
TEST(VerifySignatures, AnEmbeddedTimestampTokenByTrustOfItsAuthority) {
    const testing::OpensslTsa tsa;
    const cos::Document document = testing::load(testing::bytes_of(testing::simple_pdf(false)));
    SignOptions options;
    options.date = "D:20260101000000Z";
    const auto file = sign_pdf(document, verify_identity(), options, &tsa);
    ASSERT_TRUE(file) << file.error().message();
    // One signature asks the authority for a single token.
    ASSERT_EQ(tsa.calls(), 1);
    testing::ScratchDir dir;
    // The authority's certificate is available as PEM, while parse_certificate is given DER
    // throughout these tests.
    ASSERT_EQ(testing::run_command("openssl x509 -in " + tsa.certificate_pem_path() +
                                   " -outform DER -out " + dir.file("tsa.der"))
                  .status,
              0);
    const Certificate authority = *parse_certificate(testing::read_file_bytes(dir.file("tsa.der")));

    // Both the signer and the timestamp authority are trusted here; the second run leaves the
    // authority out, and nothing else differs.
    const auto trusted_tsa =
        validate_all(*file, std::vector{verify_identity().certificate, authority});
    ASSERT_EQ(trusted_tsa.size(), 1u);
    EXPECT_EQ(trusted_tsa[0].status, SignatureStatus::Valid);
    ASSERT_TRUE(trusted_tsa[0].trusted_time);
    const std::vector<std::string> with = verdict_texts(trusted_tsa[0]);
    // Where a signature without a token has the clock message third, two messages about the
    // timestamp stand here, at 2 and 3.
    ASSERT_EQ(with.size(), 4u) << ::testing::PrintToString(with);
    EXPECT_EQ(with[2], "The signature includes an embedded timestamp.");
    // The expected time is formatted from the record itself, because the token holds the moment of
    // the test run.
    EXPECT_EQ(with[3],
              "The embedded timestamp token is valid and its authority is trusted; "
              "trusted time is " +
                  validation_time_text(*trusted_tsa[0].trusted_time) + ".");

    const auto untrusted_tsa = validate_all(*file, std::vector{verify_identity().certificate});
    // An unknown authority does not harm the signature: the status stays Valid and the record
    // merely lacks a trusted time.
    EXPECT_EQ(untrusted_tsa[0].status, SignatureStatus::Valid);
    EXPECT_FALSE(untrusted_tsa[0].trusted_time);
    const std::vector<std::string> without = verdict_texts(untrusted_tsa[0]);
    ASSERT_EQ(without.size(), 4u) << ::testing::PrintToString(without);
    EXPECT_EQ(without[2], "The signature includes an embedded timestamp.");
    // Searching backwards from position 0 tests for a prefix. The reason in the parentheses is
    // left open, and the end of the sentence is checked separately.
    EXPECT_EQ(without[3].rfind("The signature carries an unverified timestamp (", 0), 0u);
    EXPECT_NE(without[3].find("so the signing time claimed by the signer is used instead."),
              std::string::npos);
}

}  // namespace
}  // namespace ts::sign

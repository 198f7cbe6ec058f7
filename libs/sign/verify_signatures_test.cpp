// Validating files signed here: the status and the verdict texts of a
// trusted, an untrusted, an altered and a later-changed signature, the
// byte-range faults, and the timestamp search kept in the cache.
#include "sign/verify_signatures.hpp"

#include <gtest/gtest.h>

#include "cos/incremental_save.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_identity.hpp"
#include "sign/test_pdf.hpp"

namespace ts::sign {
namespace {

std::vector<std::string> texts(const SignatureInfo& record) {
    std::vector<std::string> out;
    for (const ValidationMessage& m : record.messages) out.push_back(m.text);
    return out;
}

const DigitalId& identity() {
    static const DigitalId id = testing::p256_identity("Val Signer");
    return id;
}

cos::Bytes signed_file(bool certify, std::uint8_t level) {
    const cos::Document document = testing::load(testing::bytes_of(testing::simple_pdf(false)));
    SignOptions options;
    options.date = "D:20260101000000Z";
    options.rect = std::array<double, 4>{20, 20, 120, 60};
    options.certify = certify;
    options.docmdp_level = level;
    return *sign_pdf(document, identity(), options);
}

std::vector<SignatureInfo> validate(const cos::Bytes& file, std::span<const Certificate> trusted) {
    const cos::Document document = testing::load(ByteBuffer(file.begin(), file.end()));
    return verify_signatures_uncached(document, file, trusted);
}

constexpr const char* kUnchanged =
    "This document has not been modified since this signature was applied.";
constexpr const char* kTrusted = "The signer's identity is valid.";
constexpr const char* kUnknownIdentity =
    "The signer's identity is unknown because it has not been included in your list of trusted "
    "certificates and none of its parent certificates are trusted certificates.";
constexpr const char* kClock = "Signing time is from the clock on the signer's computer.";

TEST(VerifySignatures, TrustedUntrustedAlteredAndChanged) {
    const cos::Bytes file = signed_file(false, 2);
    const std::vector<Certificate> trusted = {identity().certificate};

    const auto valid = validate(file, trusted);
    ASSERT_EQ(valid.size(), 1u);
    EXPECT_TRUE(valid[0].is_signed);
    EXPECT_EQ(valid[0].page_index, 0u);
    EXPECT_TRUE(valid[0].visible);
    EXPECT_EQ(valid[0].signed_by, "Val Signer");
    EXPECT_EQ(valid[0].algorithm, "ECDSA P-256 with SHA-256");
    EXPECT_EQ(valid[0].revision, 2u);  // the file and the signing update
    EXPECT_EQ(valid[0].signed_length, file.size());
    EXPECT_EQ(texts(valid[0]), (std::vector<std::string>{kUnchanged, kTrusted, kClock}));
    EXPECT_EQ(valid[0].status, SignatureStatus::Valid);
    EXPECT_EQ(valid[0].signing_time, (UtcDateTime{2026, 1, 1, 0, 0, 0}));

    const auto untrusted = validate(file, {});
    EXPECT_EQ(texts(untrusted[0]),
              (std::vector<std::string>{kUnchanged, kUnknownIdentity, kClock}));
    EXPECT_EQ(untrusted[0].status, SignatureStatus::Unknown);

    // A byte inside the first signed range changed.
    cos::Bytes altered = file;
    const std::string text(file.begin(), file.end());
    altered[text.find("/MediaBox [0 0 300") + 13] = '4';
    const auto broken = validate(altered, trusted);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(texts(broken[0]),
              (std::vector<std::string>{"The document has been altered or corrupted since the "
                                        "signature was applied."}));
    EXPECT_EQ(broken[0].status, SignatureStatus::Invalid);

    // White space after the signed range is no change; a later update is.
    cos::Bytes padded = file;
    for (char c : std::string("\r\n ")) padded.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(texts(validate(padded, trusted)[0])[0], kUnchanged);
}

TEST(VerifySignatures, ChangesAfterACertification) {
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
    cos::Object page = cos::clone_object(*cos::get_object(document, 3));
    cos::Array annots =
        *cos::resolve_object(document, *cos::dict_get(*page.as_dict(), "Annots"))->as_array();
    annots.push_back(cos::Object(cos::Reference{number, 0}));
    cos::dict_set(*page.as_dict(), "Annots", cos::Object(std::move(annots)));
    cos::set_object(document, 3, 0, std::move(page));
    const cos::Bytes updated = *cos::save_update(document, {});
    const std::vector<Certificate> trusted = {identity().certificate};
    const auto records = validate(updated, trusted);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].certification);
    EXPECT_EQ(records[0].mdp_permission, 1);
    EXPECT_EQ(records[0].changes, (ChangeVerdict{ChangeVerdict::Kind::NotPermitted, {"comments"}}));
    EXPECT_EQ(texts(records[0])[0],
              "The document has been altered since this signature was applied in ways it does not "
              "permit (comments).");
    EXPECT_EQ(records[0].status, SignatureStatus::Invalid);
}

TEST(VerifySignatures, ByteRangeFaults) {
    const cos::Bytes file = signed_file(false, 2);
    const std::string text(file.begin(), file.end());
    const std::size_t at = text.find("/ByteRange [");
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = text.find(']', at);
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
        replacement.resize(end - at - 12, ' ');
        changed.replace(at + 12, end - at - 12, replacement);
        const auto records = validate(cos::Bytes(changed.begin(), changed.end()), {});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(texts(records[0]), std::vector<std::string>{c.message});
        EXPECT_EQ(records[0].status, SignatureStatus::Invalid);
    }
}

TEST(VerifySignatures, TheTimestampSearchIsKeptWhileOnlyDictionariesChange) {
    const cos::Bytes file = signed_file(false, 2);
    cos::Document document = testing::load(ByteBuffer(file.begin(), file.end()));
    SignatureValidationCache cache;
    EXPECT_TRUE(find_document_timestamps(document, cache).empty());
    ASSERT_TRUE(cache.timestamp_scan);
    cos::add_object(document, cos::Object(cos::Dictionary{}));
    EXPECT_TRUE(find_document_timestamps(document, cache).empty());
    ASSERT_TRUE(cache.timestamp_scan);
    EXPECT_EQ(cache.timestamp_scan->changed_numbers.size(), 1u);
    cos::add_object(document, cos::Object(cos::new_stream({}, cos::Bytes{'x'})));
    EXPECT_TRUE(find_document_timestamps(document, cache).empty());
    EXPECT_FALSE(cache.timestamp_scan);
}

}  // namespace
}  // namespace ts::sign

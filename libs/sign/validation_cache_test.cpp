// The per-document cache: repeated validations of one file load each signed
// version and hash each range once, threads share it, and its maps are
// emptied once they grow past their bounds.
#include "sign/validation_cache.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "cos/incremental_save.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_pdf.hpp"

namespace ts::sign {
namespace {

const cos::Bytes& two_revisions() {
    static const cos::Bytes bytes = [] {
        const cos::Document document = testing::load(testing::bytes_of(testing::simple_pdf(false)));
        cos::Document changed = cos::copy_document(document);
        cos::add_object(changed, cos::Object::integer(1));
        return *cos::save_update(changed, {});
    }();
    return bytes;
}

std::uint64_t first_revision_length() { return testing::simple_pdf(false).size(); }

TEST(SignatureValidationCache, TwoValidationsLoadAndHashOnce) {
    const cos::Bytes& file = two_revisions();
    const cos::Document current = testing::load(ByteBuffer(file.begin(), file.end()));
    SignatureValidationCache cache;
    const std::uint64_t signed_length = first_revision_length();
    for (int round = 0; round < 2; ++round) {
        const auto version = cached_signed_version(cache, current, file, signed_length);
        ASSERT_TRUE(version);
        EXPECT_EQ(version->file_bytes->size(), signed_length);
        EXPECT_EQ(version->xref_sections->size(), 1u);
        const std::optional<ByteBuffer> digest =
            cached_range_digest(cache, DigestAlgorithm::Sha256, file, 10, 20, file.size());
        EXPECT_EQ(digest, compute_digest(DigestAlgorithm::Sha256,
                                         {ByteView(file).first(10), ByteView(file).subspan(20)}));
    }
    EXPECT_EQ(cache.signed_version_loads, 1u);
    EXPECT_EQ(cache.range_digest_computations, 1u);
    // Another length is another entry, and so is another digest.
    ASSERT_TRUE(cached_signed_version(cache, current, file, file.size()));
    (void)cached_range_digest(cache, DigestAlgorithm::Sha384, file, 10, 20, file.size());
    EXPECT_EQ(cache.signed_version_loads, 2u);
    EXPECT_EQ(cache.range_digest_computations, 2u);
    // A prefix that does not load is not kept.
    EXPECT_FALSE(cached_signed_version(cache, current, file, 5));
    EXPECT_FALSE(cached_signed_version(cache, current, file, 5));
    EXPECT_EQ(cache.signed_version_loads, 4u);
}

TEST(SignatureValidationCache, APrefixOnlyARepairReadsIsNoSignedVersion) {
    const cos::Bytes& file = two_revisions();
    const cos::Document current = testing::load(ByteBuffer(file.begin(), file.end()));
    // The first revision without its trailer: a repair finds its objects.
    const std::string text(file.begin(), file.end());
    const std::size_t cut = text.find("trailer");
    const cos::Document repaired = testing::load(ByteBuffer(file.begin(), file.begin() + cut));
    ASSERT_TRUE(repaired.repaired_on_load);
    SignatureValidationCache cache;
    EXPECT_FALSE(cached_signed_version(cache, current, file, cut));
    EXPECT_TRUE(cache.signed_versions.empty());
}

TEST(SignatureValidationCache, TheDocumentsOwnBytesAreReadInPlace) {
    const cos::Bytes& file = two_revisions();
    const cos::Document current = testing::load(ByteBuffer(file.begin(), file.end()));
    SignatureValidationCache cache;
    const auto version =
        cached_signed_version(cache, current, *current.file_bytes, first_revision_length());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->file_bytes, current.file_bytes);
    EXPECT_EQ(cos::document_file(*version).size(), first_revision_length());
    EXPECT_EQ(version->xref_sections->size(), 1u);
    // The same bytes elsewhere are the same signed version.
    ASSERT_TRUE(cached_signed_version(cache, current, file, first_revision_length()));
    EXPECT_EQ(cache.signed_version_loads, 1u);
}

// Bytes an edit wrote, with an update appended to the document's own: a
// signed version is read from their buffer, not from a copy of its prefix.
TEST(SignatureValidationCache, ASharedBufferOfWrittenBytesIsReadInPlace) {
    const cos::Bytes& file = two_revisions();
    const cos::Document current = testing::load(ByteBuffer(file.begin(), file.end()));
    cos::Bytes appended = file;
    for (const char c : std::string_view("\n% an update\n")) appended.push_back(c);
    const cos::SharedBytes written = cos::share_bytes(std::move(appended));
    SignatureValidationCache cache;
    const auto version =
        cached_signed_version(cache, current, *written, first_revision_length(), written);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->file_bytes, written);
    EXPECT_EQ(cos::document_file(*version).size(), first_revision_length());
    EXPECT_EQ(version->xref_sections->size(), 1u);
}

TEST(SignatureValidationCache, ThreadsShareOneCache) {
    const cos::Bytes& file = two_revisions();
    const cos::Document current = testing::load(ByteBuffer(file.begin(), file.end()));
    SignatureValidationCache cache;
    std::vector<std::thread> threads;
    std::atomic<int> loaded = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                if (cached_signed_version(cache, current, file, first_revision_length())) ++loaded;
                (void)cached_range_digest(cache, DigestAlgorithm::Sha256, file, 0, 0, file.size());
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(loaded, 80);
    // Threads that missed at the same moment may each have done the work once.
    EXPECT_LE(cache.signed_version_loads, 4u);
    EXPECT_LE(cache.range_digest_computations, 4u);
    EXPECT_EQ(cache.signed_versions.size(), 1u);
    EXPECT_EQ(cache.range_digests.size(), 1u);
}

TEST(SignatureValidationCache, MapsAreEmptiedPastTheirBounds) {
    const cos::Bytes& file = two_revisions();
    const cos::Document current = testing::load(ByteBuffer(file.begin(), file.end()));
    SignatureValidationCache cache;
    // Distinct signed lengths: the whole file followed by white space.
    cos::Bytes padded = file;
    std::vector<cos::Bytes> files;
    for (int i = 0; i < 10; ++i) {
        padded.push_back('\n');
        files.push_back(padded);
    }
    for (std::size_t i = 0; i < 9; ++i) {
        ASSERT_TRUE(cached_signed_version(cache, current, files[i], files[i].size()));
        EXPECT_EQ(cache.signed_versions.size(), i + 1);
    }
    // The tenth insert finds nine entries, more than eight: the map starts again.
    ASSERT_TRUE(cached_signed_version(cache, current, files[9], files[9].size()));
    EXPECT_EQ(cache.signed_versions.size(), 1u);

    for (std::uint64_t b = 0; b < 65; ++b) {
        (void)cached_range_digest(cache, DigestAlgorithm::Sha256, file, b, 100, 200);
        EXPECT_EQ(cache.range_digests.size(), b + 1);
    }
    (void)cached_range_digest(cache, DigestAlgorithm::Sha256, file, 70, 100, 200);
    EXPECT_EQ(cache.range_digests.size(), 1u);
}

TEST(SignatureValidationCache, ASearchThatThrowsLeavesNoScan) {
    SignatureValidationCache cache;
    with_timestamp_scan(cache, [](std::optional<TimestampScan>& scan) {
        EXPECT_FALSE(scan);
        scan = TimestampScan{{1, 2}, {}, {}};
    });
    ASSERT_TRUE(cache.timestamp_scan);
    EXPECT_THROW(with_timestamp_scan(cache,
                                     [](std::optional<TimestampScan>& scan) {
                                         EXPECT_TRUE(scan);
                                         throw std::runtime_error("search failed");
                                     }),
                 std::runtime_error);
    EXPECT_FALSE(cache.timestamp_scan);
}

}  // namespace
}  // namespace ts::sign

// Range digests go on from the hashing state of the longest file prefix
// hashed before, by an earlier digest or by a check stopped part way, and
// only over bytes shown to be the bytes that state was hashed from.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "base/cancel_scope.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_identity.hpp"
#include "sign/test_pdf.hpp"
#include "sign/test_verdicts.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::sign {
namespace {

using testing::checked_verdicts;
using testing::noise;

// Copies the text, so equal texts still give buffers at different addresses and reuse between them
// has to rest on content.
cos::SharedBytes shared(std::string_view text) {
    return cos::share_bytes(cos::Bytes(text.begin(), text.end()));
}

// The expected value, computed with no cache involved. The range is [0, b) and [c, e), where e is
// an end offset and not a length, hence e - c.
ByteBuffer fresh_digest(DigestAlgorithm algorithm, const cos::Bytes& file, std::uint64_t b,
                        std::uint64_t c, std::uint64_t e) {
    const ByteView view(file);
    return compute_digest(algorithm, {view.first(b), view.subspan(c, e - c)});
}

// A digest asked for while the calling thread's check is stopped.
std::optional<ByteBuffer> stopped_digest(SignatureValidationCache& cache, DigestAlgorithm algorithm,
                                         const cos::SharedBytes& file, std::uint64_t b,
                                         std::uint64_t c, std::uint64_t e) {
    // The flag is set before the digest starts, so the stop does not depend on timing against
    // another thread. It is declared before the scope that points to it and so outlives it.
    const std::atomic<bool> stop = true;
    const base::CancelScope scope(&stop);
    return cached_range_digest(cache, algorithm, *file, b, c, e, file);
}

// 2,500,007 is 39 bytes past a multiple of 64, the block size of SHA-1 and SHA-256, so the hash
// crosses the gap with a partly filled block. The 100 bytes from kB to kC belong to no digest.
constexpr std::uint64_t kB = 2'500'007;
constexpr std::uint64_t kC = kB + 100;

TEST(PrefixStates, AStoppedDigestLeavesWhatItHashedForTheNextFile) {
    for (const DigestAlgorithm algorithm : {DigestAlgorithm::Sha256, DigestAlgorithm::Sha1}) {
        SCOPED_TRACE(digest_algorithm_name(algorithm));
        const std::string first = noise(3'000'000);
        const cos::SharedBytes before = shared(first);
        // The same bytes with an update appended, in a buffer of their own.
        const cos::SharedBytes after = shared(first + "\n% an update\n");
        // The end comes from the shorter file, so the appended update lies outside the range and
        // both digests cover the same bytes.
        const std::uint64_t e = before->size();
        SignatureValidationCache cache;

        EXPECT_EQ(stopped_digest(cache, algorithm, before, kB, kC, e), std::nullopt);
        const std::uint64_t hashed_before_the_stop = cache.bytes_hashed;
        EXPECT_GT(hashed_before_the_stop, 0u);
        // The stop fell before the gap, so the state left behind belongs to an unbroken start of
        // the file.
        EXPECT_LT(hashed_before_the_stop, kB);
        // A stopped digest has no result, so no finished entry may exist for the range; a later
        // call could take it for the answer.
        EXPECT_TRUE(cache.range_digests.empty());

        EXPECT_EQ(cached_range_digest(cache, algorithm, *after, kB, kC, e, after),
                  fresh_digest(algorithm, *after, kB, kC, e));
        // Each byte of the range hashed once, over the two checks.
        EXPECT_EQ(cache.bytes_hashed, kB + (e - kC));
    }
}

TEST(PrefixStates, AByteChangedAfterTheStopGivesTheFreshDigest) {
    const std::string first = noise(3'000'000);
    const std::uint64_t e = first.size();
    struct Case {
        const char* where;
        std::uint64_t at;
    };
    // The first two changes fall in bytes the kept state was hashed from, so that state must not
    // be used. The other three fall after it: going on from the state is right there, but the
    // remaining bytes must come from the changed file.
    const Case kCases[] = {
        {"first byte", 0},
        {"inside what the stopped digest hashed", 1'000},
        {"before b, not hashed yet", kB - 1},
        {"first byte after c", kC},
        {"last byte", e - 1},
    };
    for (const Case& change : kCases) {
        SCOPED_TRACE(change.where);
        // A new cache for each case, so that no state or digest from an earlier change can
        // influence this one.
        SignatureValidationCache cache;
        const cos::SharedBytes before = shared(first);
        ASSERT_EQ(stopped_digest(cache, DigestAlgorithm::Sha256, before, kB, kC, e), std::nullopt);
        std::string text = first;
        // Flipping one bit changes the byte whatever its value was, and keeps the file's length
        // and offsets.
        text[change.at] = static_cast<char>(text[change.at] ^ 0x20);
        const cos::SharedBytes changed = shared(text);
        const ByteBuffer expected = fresh_digest(DigestAlgorithm::Sha256, *changed, kB, kC, e);
        // Shows that the change lies inside the digested range. Without this, a digest wrongly
        // continued from the old bytes could still equal the expected one.
        ASSERT_NE(expected, fresh_digest(DigestAlgorithm::Sha256, *before, kB, kC, e));
        EXPECT_EQ(cached_range_digest(cache, DigestAlgorithm::Sha256, *changed, kB, kC, e, changed),
                  expected);
    }
}

// Built once, so the certificate that signs the test files is the same one the tests list as
// trusted.
const DigitalId& prefix_identity() {
    static const DigitalId id = testing::p256_identity("Prefix Signer");
    return id;
}

// A page and 3 MB of noise before the signatures, signed three times.
const cos::Bytes& thrice_signed() {
    // Built on first use and then shared by the tests, which make a copy before they alter
    // anything.
    static const cos::Bytes bytes = [] {
        cos::testing::PdfBuilder pdf("%PDF-1.7\n");
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Data 5 0 R >>");
        pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R >>");
        pdf.stream(4, "", "0 0 1 rg 0 0 10 10 re f");
        pdf.stream(5, "", noise(3'000'000));
        pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R"));
        cos::Bytes out(pdf.str().begin(), pdf.str().end());
        for (int i = 0; i < 3; ++i) {
            SignOptions options;
            options.date = "D:20260101000000Z";
            // Boxes 50 wide at steps of 60, so 20-70, 80-130 and 140-190: they do not overlap and
            // stay within the page width of 300.
            options.rect = std::array<double, 4>{20.0 + 60 * i, 20, 70.0 + 60 * i, 60};
            // Each round signs the previous round's output, so a later signature covers the
            // earlier ones and the ranges nest.
            auto signed_bytes = sign_pdf(testing::load(ByteBuffer(out.begin(), out.end())),
                                         prefix_identity(), options);
            EXPECT_TRUE(signed_bytes) << signed_bytes.error().message();
            out = std::move(*signed_bytes);
        }
        return out;
    }();
    return bytes;
}

// The signed bytes are [0, b) and [c, e); the hole between b and c is where the signature itself
// sits.
struct Range {
    std::uint64_t b = 0;
    std::uint64_t c = 0;
    std::uint64_t e = 0;
};

// The /ByteRange of each signature, in the order they were written.
std::vector<Range> byte_ranges(const cos::Bytes& file) {
    const std::string text(file.begin(), file.end());
    std::vector<Range> out;
    // A plain text search gives file order, which is signing order because each signature is
    // appended after the earlier ones.
    for (std::size_t at = text.find("/ByteRange"); at != std::string::npos;
         at = text.find("/ByteRange", at + 1)) {
        // The four numbers are start, length, start, length. [0 1000 1200 300] gives b = 1000, c =
        // 1200 and e = 1200 + 300 = 1500. The first start is not kept: with a start of 0 the first
        // length is also the end offset. Text of another shape is skipped, and the callers assert
        // that three ranges were found.
        unsigned long long a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(text.c_str() + at, "/ByteRange [%llu %llu %llu %llu]", &a, &b, &c, &d) ==
            4) {
            out.push_back({b, c, c + d});
        }
    }
    return out;
}

cos::Document load_shared(const cos::SharedBytes& bytes) {
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(std::nullopt),
                                       cos::kFullDecodeLimit);
    EXPECT_TRUE(document);
    return std::move(*document);
}

// Three fields made empty, listed A, B, C and signed C, B, A: the first
// listed covers the most.
const cos::Bytes& signed_last_to_first() {
    static const cos::Bytes bytes = [] {
        cos::testing::PdfBuilder pdf("%PDF-1.7\n");
        pdf.object(1,
                   "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R 7 0 R 8 0 R] >> "
                   "/Data 5 0 R >>");
        pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.object(3,
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R "
                   "/Annots [6 0 R 7 0 R 8 0 R] >>");
        pdf.stream(4, "", "0 0 1 rg 0 0 10 10 re f");
        pdf.stream(5, "", noise(3'000'000));
        // Gives objects 6, 7 and 8 the names A, B and C. The numbers must agree with /Fields and
        // /Annots above, and /Size 9 below is the highest number plus one.
        for (int i = 0; i < 3; ++i) {
            pdf.object(6 + i, "<< /Type /Annot /Subtype /Widget /FT /Sig /T (" +
                                  std::string(1, char('A' + i)) + ") /Rect [" +
                                  std::to_string(20 + 60 * i) + " 20 " +
                                  std::to_string(70 + 60 * i) + " 60] /P 3 0 R /F 4 >>");
        }
        pdf.startxref(pdf.table(pdf.all_objects(), "/Size 9 /Root 1 0 R"));
        cos::Bytes out(pdf.str().begin(), pdf.str().end());
        // These names must match the /T values above, so that signing fills the existing fields. A
        // check in form order then meets the longest range first, the reverse of thrice_signed.
        for (const char* name : {"C", "B", "A"}) {
            SignOptions options;
            options.date = "D:20260101000000Z";
            options.field_name = name;
            auto signed_bytes = sign_pdf(testing::load(ByteBuffer(out.begin(), out.end())),
                                         prefix_identity(), options);
            EXPECT_TRUE(signed_bytes) << signed_bytes.error().message();
            if (signed_bytes) out = std::move(*signed_bytes);
        }
        return out;
    }();
    return bytes;
}

// The signatures' ranges all start at the file's first byte: a check with
// an empty cache hashes the longest start once and the rest of each range,
// whatever order the form lists them in, and answers in the form's order.
TEST(PrefixStates, ACheckHashesTheStartItsSignaturesShareOnce) {
    // An empty list skips the name check, as the first file's field names are not chosen here. The
    // file references stay valid because both files are function-local statics.
    const struct {
        const char* what;
        const cos::Bytes& file;
        std::vector<std::string> listed;  // the fields' names in the form's order, when checked
    } cases[] = {{"signed in the listed order", thrice_signed(), {}},
                 {"signed last to first", signed_last_to_first(), {"A", "B", "C"}}};
    for (const auto& [what, file, listed] : cases) {
        SCOPED_TRACE(what);
        const std::vector<Range> ranges = byte_ranges(file);
        ASSERT_EQ(ranges.size(), 3u);
        // The longest start once, plus the part after the hole of each range. With starts of 100,
        // 200 and 300 bytes and 10 bytes after each hole, that is 300 + 30 = 330, where separate
        // digests would hash 630. The parts after the holes cannot be shared: a state that skipped
        // a hole is no longer the state of a plain file prefix.
        std::uint64_t expected = 0;
        for (const Range& range : ranges) expected = std::max(expected, range.b);
        for (const Range& range : ranges) expected += range.e - range.c;

        const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(file));
        const cos::Document document = load_shared(bytes);
        const std::vector<Certificate> trusted = {prefix_identity().certificate};
        SignatureValidationCache cache;
        const std::vector<SignatureInfo> records =
            verify_signatures(document, bytes, trusted, cache);
        ASSERT_EQ(records.size(), 3u);
        for (const SignatureInfo& record : records)
            EXPECT_EQ(record.status, SignatureStatus::Valid);
        EXPECT_EQ(cache.bytes_hashed, expected);
        for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(records[i].field_name, listed[i]);
        // The saved hashing must not alter the answer, so the verdicts are held against a check
        // without the cache.
        EXPECT_EQ(checked_verdicts(records),
                  checked_verdicts(verify_signatures_uncached(document, file, trusted)));
    }
}

// A check stopped in its first digest, then the check of what came after:
// the same bytes with an update appended reuse what it hashed; a byte
// changed inside what it hashed gets the verdict of a check from nothing.
TEST(PrefixStates, AfterACheckStoppedInItsFirstDigest) {
    const cos::Bytes& file = thrice_signed();
    const std::vector<Range> ranges = byte_ranges(file);
    ASSERT_EQ(ranges.size(), 3u);
    const Range& first = ranges.front();
    const std::vector<Certificate> trusted = {prefix_identity().certificate};
    // The cache is held by pointer so it can be returned without being moved itself. The stopped
    // buffer is returned too: while it lives, the next file cannot be placed at its address and
    // pass for it.
    const auto stopped_cache = [&] {
        auto cache = std::make_unique<SignatureValidationCache>();
        const cos::SharedBytes stopped = cos::share_bytes(cos::Bytes(file));
        EXPECT_EQ(
            stopped_digest(*cache, DigestAlgorithm::Sha256, stopped, first.b, first.c, first.e),
            std::nullopt);
        return std::pair{std::move(cache), stopped};
    };

    {
        SCOPED_TRACE("an update appended");
        auto [cache, stopped] = stopped_cache();
        // Read now, because the check below adds to the same counter.
        const std::uint64_t hashed_before_the_stop = cache->bytes_hashed;
        const std::string update = "\n% nothing\n";
        cos::Bytes appended = file;
        appended.insert(appended.end(), update.begin(), update.end());
        const cos::SharedBytes bytes = cos::share_bytes(std::move(appended));
        // The document is loaded from the file as signed, while the check gets the longer bytes.
        // The cached and uncached checks receive the same pair, so their verdicts can be compared.
        const cos::Document document = load_shared(cos::share_bytes(cos::Bytes(file)));
        const std::vector<SignatureInfo> records =
            verify_signatures(document, bytes, trusted, *cache);
        EXPECT_EQ(checked_verdicts(records),
                  checked_verdicts(verify_signatures_uncached(document, *bytes, trusted)));
        std::uint64_t whole = 0;
        for (const Range& range : ranges) whole = std::max(whole, range.b);
        for (const Range& range : ranges) whole += range.e - range.c;
        // The counter still includes the stopped digest, so equality means that none of its bytes
        // were hashed again.
        EXPECT_EQ(cache->bytes_hashed, whole);
        EXPECT_GT(hashed_before_the_stop, 0u);
    }
    {
        SCOPED_TRACE("a byte changed inside what the stopped check hashed");
        auto [cache, stopped] = stopped_cache();
        cos::Bytes changed = file;
        // The first stream is the short page content, so 1000 bytes further on lies in the noise
        // of object 5. The change there leaves the PDF structure intact and the document still
        // loads.
        const std::size_t at = std::string(file.begin(), file.end()).find("stream\n", 0) + 1000;
        // If the stop had come before this byte, the kept state would not contain it and the case
        // would prove nothing.
        ASSERT_LT(at, cache->bytes_hashed.load());
        changed[at] ^= 0x20;
        const cos::SharedBytes bytes = cos::share_bytes(std::move(changed));
        const cos::Document document = load_shared(bytes);
        const std::vector<SignatureInfo> records =
            verify_signatures(document, bytes, trusted, *cache);
        ASSERT_EQ(records.size(), 3u);
        for (const SignatureInfo& record : records) {
            // The byte lies before the hole of the first signature and so inside all three nested
            // ranges.
            EXPECT_EQ(record.status, SignatureStatus::Invalid);
        }
        EXPECT_EQ(checked_verdicts(records),
                  checked_verdicts(verify_signatures_uncached(document, *bytes, trusted)));
    }
}

}  // namespace
}  // namespace ts::sign

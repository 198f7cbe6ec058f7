// A change of the trusted certificates checks every open signed document
// again from its own bytes and cache: what its last check found that does
// not depend on trust is reused, and the records are those of a fresh check.
#include <gtest/gtest.h>

#include "cos/open.hpp"
#include "engine/deferred_views.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_identity.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::engine {
namespace {

using testing::shared;

// Built once and shared by the signing and the trust list, so the trusted certificate is the very
// one that signed the pages.
const sign::DigitalId& recheck_identity() {
    static const sign::DigitalId id = sign::testing::p256_identity("Recheck Signer");
    return id;
}

// Two pages signed twice in two updates, so that the first signature has
// a later change to classify.
cos::SharedBytes twice_signed_pages() {
    // Each pass loads the bytes the previous pass produced, so the second signature is made over a
    // file that already holds the first.
    cos::SharedBytes bytes = shared(testing::text_pages(2));
    for (int i = 0; i < 2; ++i) {
        auto document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        EXPECT_TRUE(document.has_value());
        sign::SignOptions options;
        options.date = "D:20260101000000Z";
        // The boxes sit side by side: x runs from 20 to 110 in the first pass and from 120 to 210
        // in the second.
        options.rect = std::array<double, 4>{20.0 + 100 * i, 20, 110.0 + 100 * i, 60};
        auto signed_bytes = sign::sign_pdf(*document, recheck_identity(), options);
        EXPECT_TRUE(signed_bytes.has_value());
        bytes = cos::share_bytes(std::move(*signed_bytes));
    }
    return bytes;
}

using Verdicts = std::vector<std::pair<sign::SignatureStatus, sign::ChangeVerdict>>;

// Keeps the order of the records and only their status and changes, so a difference in other
// fields would not fail the comparison.
Verdicts verdicts_of(const std::vector<sign::SignatureInfo>& records) {
    Verdicts verdicts;
    for (const sign::SignatureInfo& record : records)
        verdicts.emplace_back(record.status, record.changes);
    return verdicts;
}

TEST(TrustChange, ChecksAgainFromWhatTheLastCheckFound) {
    Engine engine;
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    const DocumentId id = testing::open_in(engine, twice_signed_pages());
    Session& session = *find_session(engine, id);
    ASSERT_TRUE(read_opening_views(opening_views(session)));
    ASSERT_EQ(session.signatures->size(), 2u);
    // A reference, so the counters compared in the loop are live, while the three copies below
    // hold their values from before any change of trust.
    const sign::SignatureValidationCache& cache = *session.signature_cache;
    const std::uint64_t classified = cache.change_classifications;
    const std::uint64_t digests = cache.range_digest_computations;
    const std::uint64_t versions = cache.signed_version_loads;
    // Only the first signature has an update after it, so one classification is expected for two
    // signatures.
    EXPECT_EQ(classified, 1u);

    const std::vector<sign::Certificate> signer = {recheck_identity().certificate};
    // The list goes from trusted to untrusted and back, so both directions of a change are checked
    // against the same counters.
    for (const std::vector<sign::Certificate>& trusted :
         {signer, std::vector<sign::Certificate>{}, signer}) {
        set_trusted_certificates(engine, trusted);
        const Verdicts fresh = verdicts_of(
            sign::verify_signatures_uncached(*session.document, *session.file_bytes, trusted));
        EXPECT_EQ(verdicts_of(*session.signatures), fresh);
        const auto expected =
            trusted.empty() ? sign::SignatureStatus::Unknown : sign::SignatureStatus::Valid;
        // The first verdict is taken from the session itself, which is why its kind is checked
        // separately below; the last signature must have the default verdict.
        EXPECT_EQ(fresh, (Verdicts{{expected, session.signatures->front().changes},
                                   {expected, sign::ChangeVerdict{}}}));
        EXPECT_EQ(session.signatures->front().changes.kind, sign::ChangeVerdict::Kind::Permitted);
        EXPECT_EQ(cache.change_classifications, classified);
        EXPECT_EQ(cache.range_digest_computations, digests);
        EXPECT_EQ(cache.signed_version_loads, versions);
    }
}

}  // namespace
}  // namespace ts::engine

// A save's worker checks the signatures of the document it read back, and
// the landing installs those verdicts instead of checking them itself,
// while they still apply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "engine/deferred_views.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/testing/worker_save.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_identity.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::engine {
namespace {

using testing::shared;
using testing::WorkerSave;
using testing::adopt_worker_save;
using testing::save_on_worker;

// The static builds the identity once, so signed_pages signs with the same certificate that
// TitledDocument puts on the trust list. An identity made afresh for each call could leave the
// signature's certificate untrusted.
const sign::DigitalId& signer() {
    static const sign::DigitalId id = sign::testing::p256_identity("Saved Signer");
    return id;
}

// Each call signs a fresh two-page document once, with a visible signature 90 wide and 40 high,
// and returns the bytes ready to open.
cos::SharedBytes signed_pages() {
    cos::SharedBytes bytes = shared(testing::text_pages(2));
    auto document =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    EXPECT_TRUE(document.has_value());
    sign::SignOptions options;
    options.date = "D:20260101000000Z";
    options.rect = std::array<double, 4>{20, 20, 110, 60};
    auto signed_bytes = sign::sign_pdf(*document, signer(), options);
    EXPECT_TRUE(signed_bytes.has_value());
    return cos::share_bytes(std::move(*signed_bytes));
}

using Verdicts = std::vector<std::pair<sign::SignatureStatus, sign::ChangeVerdict>>;

// Keeps the status and the change verdict of each record, in record order, so two separate checks
// can be compared without regard to their other fields.
Verdicts verdicts_of(const std::vector<sign::SignatureInfo>& records) {
    Verdicts verdicts;
    for (const sign::SignatureInfo& record : records)
        verdicts.emplace_back(record.status, record.changes);
    return verdicts;
}

// A document opened with the signer trusted, its opening check read, and
// its title changed (which a signed file keeps as an update).
struct TitledDocument {
    Engine engine;
    DocumentId id = 0;
    explicit TitledDocument(cos::SharedBytes file) {
        // The clock and the trust list are set before the file is opened, so that the opening
        // check already runs with both in place.
        engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
        set_trusted_certificates(engine, {signer().certificate});
        id = testing::open_in(engine, std::move(file));
        EXPECT_TRUE(read_opening_views(opening_views(session())));
        // The edit leaves its signature check pending, and the next step completes it. The session
        // is then changed but fully checked, which a save needs if its worker is to bring back
        // verdicts.
        EXPECT_TRUE(apply_to_document(engine, id, edits::SetInfo{"Title", "Saved"},
                                      SignatureRecheck::Later));
        EXPECT_TRUE(read_signature_check(session().signatures));
    }
    // Looks the session up on each call instead of holding a reference across edits and landings.
    Session& session() { return *find_session(engine, id); }
};

// What a check of the session's signatures made now finds.
Verdicts fresh_verdicts(const Session& session) {
    // Bypasses cached results, so the comparison does not depend on what the session or the worker
    // stored. It uses the session's present document, bytes and trust list, which after a landing
    // are those of the saved file.
    return verdicts_of(sign::verify_signatures_uncached(*session.document, *session.file_bytes,
                                                        *session.trusted_certificates));
}

TEST(SavedSignatures, TheLandingInstallsTheVerdictsTheSavesWorkerFound) {
    struct Case {
        std::string name;
        cos::SharedBytes file;
        std::size_t signatures;
    };
    // The unsigned file shows that an empty list of signatures is still a result: the worker must
    // return a non-null list of size 0, and the session must count it as ready.
    const std::vector<Case> cases = {{"signed", signed_pages(), 1},
                                     {"unsigned", shared(testing::text_pages(2)), 0}};
    for (const Case& c : cases) {
        TitledDocument document(c.file);
        WorkerSave saved = save_on_worker(document.engine, document.id);
        ASSERT_TRUE(saved.views && saved.views->read.signatures) << c.name;
        // The pointer is copied before the save is moved into the landing. Comparing it afterwards
        // shows that the session holds the worker's own list, where equal contents could also come
        // from a second check.
        const auto found = saved.views->read.signatures;
        adopt_worker_save(document.engine, document.id, std::move(saved));
        const Session& session = document.session();
        ASSERT_TRUE(session.signatures.ready()) << c.name << ": nothing is left to check";
        EXPECT_EQ(session.signatures.get(), found.get()) << c.name << ": not checked again";
        ASSERT_EQ(session.signatures->size(), c.signatures) << c.name;
        EXPECT_EQ(verdicts_of(*session.signatures), fresh_verdicts(session)) << c.name;
        if (c.signatures > 0) {
            EXPECT_EQ(session.signatures->front().status, sign::SignatureStatus::Valid) << c.name;
        }
    }
}

// Each case makes the worker's verdicts unusable in a different way. The landing must then leave
// the check pending, and a later check must give the right answer for the saved file.
TEST(SavedSignatures, VerdictsThatNoLongerApplyAreLeftForTheCheckThread) {
    struct Case {
        std::string name;
        // Between the save's prepare and its landing, or before the prepare.
        std::function<void(TitledDocument&)> meanwhile;
        // True runs the step before save_on_worker, so the worker itself brings no verdicts. False
        // runs it between the worker's result and the landing, so verdicts exist but are out of
        // date.
        bool before_the_save = false;
    };
    const std::vector<Case> cases = {
        {"another trust list",
         [](TitledDocument& d) { (void)change_trusted_certificates(d.engine, {}); }},
        {"another edit",
         [](TitledDocument& d) {
             ASSERT_TRUE(apply_to_document(d.engine, d.id, edits::SetInfo{"Title", "Later"},
                                           SignatureRecheck::Later));
         }},
        {"a check pending when the save began",
         [](TitledDocument& d) { leave_signature_check(d.session(), d.session().file_bytes); },
         true},
    };
    for (const Case& c : cases) {
        TitledDocument document(signed_pages());
        if (c.before_the_save) c.meanwhile(document);
        WorkerSave saved = save_on_worker(document.engine, document.id);
        ASSERT_TRUE(saved.views) << c.name;
        // A check that was pending when the save began gives a null list from the worker, while
        // the other two cases give a real list that the landing has to refuse.
        EXPECT_EQ(saved.views->read.signatures != nullptr, !c.before_the_save) << c.name;
        const auto found = saved.views->read.signatures;
        if (!c.before_the_save) c.meanwhile(document);
        adopt_worker_save(document.engine, document.id, std::move(saved));
        const Session& session = document.session();
        EXPECT_FALSE(session.signatures.ready()) << c.name << ": left for the check thread";
        // Runs the pending check on this thread, so the test needs no check thread and no waiting.
        ASSERT_TRUE(read_signature_check(session.signatures)) << c.name;
        // Where the worker found a list, this shows that it was not installed late. In the pending
        // case `found` is null, so it only shows that the session now has a list.
        EXPECT_NE(session.signatures.get(), found.get()) << c.name;
        EXPECT_EQ(verdicts_of(*session.signatures), fresh_verdicts(session)) << c.name;
    }
}

}  // namespace
}  // namespace ts::engine

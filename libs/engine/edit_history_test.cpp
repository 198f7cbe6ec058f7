/*
 * Drives edits, undo and redo, signing and rebuilding the views against a small engine with one
 * open document, then compares the session's bytes, history, passwords and signature verdicts with
 * what the step should leave. Most edits go through apply_to_document, while the threaded cases
 * call prepare_edit, run_prepared_edit (often on a worker that is joined at once) and
 * finish_prepared_edit in that order. Signature checks are followed through the handle the session
 * holds: a copy of it shares the reading, so a test can keep an older check and complete it after
 * a newer one. Where a result can't be stated as a literal, the same step is made a second time in
 * the call and the two outcomes must agree.
 */
#include "engine/edit_history.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/testing/save_oracle.hpp"
#include "crypt/security_handler.hpp"
#include "engine/clock.hpp"
#include "engine/deferred_views.hpp"
#include "engine/history_label.hpp"
#include "engine/ocr_job.hpp"
#include "engine/open_session.hpp"
#include "engine/revert.hpp"
#include "engine/save_session.hpp"
#include "engine/session_refresh.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/testing/xfa_forms.hpp"
#include "ocr/text_layer.hpp"
#include "sign/signature_fields.hpp"
#include "sign/test_identity.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::engine {
namespace {

using testing::open_in;
using testing::shared;
using testing::text_pages;

// The smallest edit the tests use when any change will do. The value goes in as given; trimming it
// is left to the engine, which the first test relies on by passing a padded title.
DocumentEdit set_title(std::string value) { return edits::SetInfo{"Title", std::move(value)}; }

// Sets both passwords, so the tests can tell the open password, which the session and the renderer
// need to read the bytes, from the owner's. This edit forces a rewrite of the file, which is why
// the signature tests use it to provoke a refusal.
DocumentEdit protect(std::string open, std::string owner) {
    PasswordProtection protection;
    protection.open_password = std::move(open);
    protection.permissions_password = std::move(owner);
    protection.compatibility = 2;
    return edits::ProtectWithPassword{protection};
}

// One engine with one open document, two pages of text unless a test passes its own bytes. The
// clock is pinned before the document opens, so two fixtures given the same edits write the same
// dates and their saved bytes can be compared. Each fixture has an engine of its own, and a trust
// change in one leaves the other alone.
struct EngineWithDocument {
    Engine engine;
    DocumentId id = 0;
    explicit EngineWithDocument(const std::vector<std::uint8_t>& pdf = text_pages(2)) {
        engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
        id = open_in(engine, shared(pdf));
    }
    // Looks the session up on each call and dereferences the result unchecked, so the id must
    // belong to an open session. The tests also keep the reference across edits and undos, which
    // counts on the engine leaving the session object where it is.
    Session& session() { return *find_session(engine, id); }
};

TEST(ApplyEdit, SetInfoMarksTheSessionAndRecordsItsLabel) {
    EngineWithDocument fixture;
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("  Report  ")).has_value());
    Session& session = fixture.session();
    EXPECT_TRUE(session.dirty);
    EXPECT_EQ(session.edit_count, 1u);
    ASSERT_EQ(session.undo.size(), 1u);
    EXPECT_EQ(session.undo.back().label.text, "Change Title");
    // The title comes back without the spaces around it. This value is the summary read again
    // after the edit, while the check on document_info_text below reads the edited object itself;
    // both have to agree, or the views would show something else than a save writes.
    EXPECT_EQ(session.structure.inspected.title, std::optional<std::string>("Report"));
    // The bytes the views show carry the change; the saved bytes do not.
    EXPECT_NE(session.file_bytes, session.saved_bytes);
    EXPECT_EQ(document_info_text(*session.document, "Title"), std::optional<std::string>("Report"));

    const auto undone = undo_edit(fixture.engine, fixture.id);
    ASSERT_TRUE(undone.has_value());
    EXPECT_EQ(undone->text, "Change Title");
    EXPECT_FALSE(session.dirty);
    // The count goes up for an undo as well: 1 after the edit, 2 after taking it back, although
    // the document is again the saved one. A count that returned to 0 could not be told from that
    // of a session nobody touched, and a prepared edit carries this count with it.
    EXPECT_EQ(session.edit_count, 2u);
    EXPECT_EQ(session.structure.inspected.title, std::nullopt);
    ASSERT_TRUE(redo_edit(fixture.engine, fixture.id).has_value());
    EXPECT_TRUE(session.dirty);
    EXPECT_EQ(session.structure.inspected.title, std::optional<std::string>("Report"));
}

TEST(ApplyEdit, HistoryKeepsAHundredStepsAndApplyEmptiesRedo) {
    EngineWithDocument fixture;
    // Writes the titles "0" to "100", one more step than kMaxUndoSteps allows. The step dropped is
    // the oldest, the one leading from no title to "0".
    for (int i = 0; i < 101; ++i) {
        ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title(std::to_string(i))));
    }
    Session& session = fixture.session();
    EXPECT_EQ(session.undo.size(), 100u);
    // From title "100", each undo goes back by one number, so the hundredth lands on "0". The
    // state without a title can no longer be reached, and the hundred steps taken back are now
    // waiting in redo.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(undo_edit(fixture.engine, fixture.id));
    // The first step fell off: its title stays.
    EXPECT_EQ(session.structure.inspected.title, std::optional<std::string>("0"));
    const auto nothing = undo_edit(fixture.engine, fixture.id);
    ASSERT_FALSE(nothing.has_value());
    EXPECT_EQ(nothing.error().message(), "nothing to undo");
    EXPECT_EQ(session.redo.size(), 100u);

    // A new edit starts another line of history, so the hundred steps in redo are dropped
    // together. Keeping them would let a redo put back a document that lacks the new title.
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("new")));
    EXPECT_TRUE(session.redo.empty());
    const auto no_redo = redo_edit(fixture.engine, fixture.id);
    ASSERT_FALSE(no_redo.has_value());
    EXPECT_EQ(no_redo.error().message(), "nothing to redo");
}

TEST(ApplyEdit, RefusedEditsChangeNothing) {
    EngineWithDocument fixture;
    // An edit that is undone leaves one step in redo. Without it the test could not see a refused
    // edit emptying redo, since there would be nothing to lose.
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("kept")));
    ASSERT_TRUE(undo_edit(fixture.engine, fixture.id));
    Session& session = fixture.session();
    const cos::SharedBytes bytes = session.file_bytes;
    const std::uint64_t count = session.edit_count;

    struct Case {
        DocumentEdit edit;
        const char* message;
    };
    const Case cases[] = {
        {edits::RemoveSecurity{}, "the document isn't protected"},
        {edits::SetInfo{"", "x"}, "a custom property needs a name"},
    };
    // A refusal has to leave the session exactly as it was, the redo step and the dirty mark
    // included. The byte comparison is on the shared handle and so also notices bytes written
    // again with the same content; the empty changed_objects shows that the edit worked on a copy
    // and not on the session's document.
    for (const Case& c : cases) {
        const auto refused = apply_to_document(fixture.engine, fixture.id, c.edit);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().message(), c.message);
        EXPECT_FALSE(session.dirty);
        EXPECT_EQ(session.edit_count, count);
        EXPECT_TRUE(session.undo.empty());
        EXPECT_EQ(session.redo.size(), 1u);
        EXPECT_EQ(session.file_bytes, bytes);
        EXPECT_TRUE(session.document->changed_objects.empty());
    }
    // Flattening Fill & Sign marks that are not there succeeds without a step.
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, edits::FlattenFillSign{}));
    // Success with nothing done must not be recorded: a step here would raise the count and, worse
    // for the user, throw away the redo step for an edit that changed nothing.
    EXPECT_EQ(session.edit_count, count);
    EXPECT_EQ(session.redo.size(), 1u);

    const auto unknown = apply_to_document(fixture.engine, 99, set_title("x"));
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().message(), "no such document");
}

TEST(ApplyEdit, ViewOnlySessionsCannotBeEdited) {
    EngineWithDocument fixture;
    Session& session = fixture.session();
    // Dropping the document and setting edit_error gives the state of a file that can be shown but
    // not edited. The reason is appended to the message, so the user learns why.
    session.document.reset();
    session.edit_error = "bad xref";
    const auto refused = apply_to_document(fixture.engine, fixture.id, set_title("x"));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), "this document can't be edited: bad xref");
    // Undo answers from the empty history, hence "nothing to undo" and not the reason the document
    // can't be edited.
    EXPECT_EQ(undo_edit(fixture.engine, fixture.id).error().message(), "nothing to undo");
    // The identity and options are left blank on purpose: the refusal for a document that can't be
    // edited has to come before either is used, or the message would be about the identity.
    const auto signed_bytes = sign_document(fixture.engine, fixture.id, sign::DigitalId{}, {});
    ASSERT_FALSE(signed_bytes.has_value());
    EXPECT_EQ(signed_bytes.error().message(), "this document can't be edited: bad xref");
}

TEST(SignDocument, SignsWithTheEngineClockAndReloads) {
    EngineWithDocument fixture;
    const cos::SharedBytes before = fixture.session().file_bytes;
    // The date stays unset here, so sign_document has to fill it from the engine's clock. The
    // other signing tests set one, because they look at the verdict and need a date the identity
    // is valid on.
    sign::SignOptions options;
    options.rect = std::array<double, 4>{10, 10, 200, 60};
    const auto signed_bytes =
        sign_document(fixture.engine, fixture.id, sign::testing::p256_identity(), options);
    ASSERT_TRUE(signed_bytes.has_value()) << signed_bytes.error().message();
    // Signing hands back new bytes and leaves the session on its old ones until
    // reload_after_signing installs them. A caller that skips the reload goes on showing the
    // unsigned document.
    EXPECT_EQ(fixture.session().file_bytes, before);
    const std::string text((*signed_bytes)->begin(), (*signed_bytes)->end());
    // Searches the raw file for the signing time, so it depends on how the entry is spelled: the
    // key, one space, then a literal string. A writer that spaced it differently would fail here
    // with a correct date.
    EXPECT_NE(text.find("/M (" + signing_time_now(fixture.engine) + ")"), std::string::npos);

    ASSERT_TRUE(reload_after_signing(fixture.engine, fixture.id, *signed_bytes, std::nullopt));
    const auto fields = sign::list_signature_fields(*fixture.session().document);
    ASSERT_EQ(fields.size(), 1u);
    // A field with a value dictionary is one that has been signed; an empty signature field would
    // be listed too, but without a value.
    EXPECT_TRUE(sign::field_value_dictionary(*fixture.session().document, fields[0].dictionary));
}

// Signs the fixture's document with `identity` and reloads it signed.
void sign_and_reload(EngineWithDocument& fixture, const sign::DigitalId& identity) {
    sign::SignOptions options;
    options.rect = std::array<double, 4>{10, 10, 200, 60};
    // Within the test identity's validity (the fixture's clock is not).
    options.date = "D:20260101000000Z";
    const auto signed_bytes = sign_document(fixture.engine, fixture.id, identity, options);
    // A fatal assertion returns from this helper only, not from the test that called it. Callers
    // therefore wrap the call in ASSERT_NO_FATAL_FAILURE; without that they would carry on with an
    // unsigned document and fail later for a misleading reason.
    ASSERT_TRUE(signed_bytes.has_value()) << signed_bytes.error().message();
    ASSERT_TRUE(reload_after_signing(fixture.engine, fixture.id, *signed_bytes, std::nullopt));
}

TEST(SignDocument, RecordsAreValidatedAgainOnTrustEditAndUndo) {
    EngineWithDocument fixture;
    const sign::DigitalId identity = sign::testing::p256_identity();
    ASSERT_NO_FATAL_FAILURE(sign_and_reload(fixture, identity));
    const auto status = [&] {
        EXPECT_EQ(fixture.session().signatures->size(), 1u);
        return fixture.session().signatures->front().status;
    };
    EXPECT_TRUE(fixture.session().signatures->front().is_signed);
    // The signature is intact but its certificate is not in the trusted list yet, which gives
    // Unknown and not Invalid. Adding the identity's own certificate below is enough to turn it
    // into Valid.
    EXPECT_EQ(status(), sign::SignatureStatus::Unknown);

    // The counters are read through this reference again after the trust change and after the
    // edit, so the test relies on the session keeping the same cache object through both. The
    // three copied numbers are the baseline for what validating again may cost.
    const sign::SignatureValidationCache& cache = *fixture.session().signature_cache;
    const std::uint64_t searched = cache.timestamp_search_loads;
    const std::uint64_t versions = cache.signed_version_loads;
    const std::uint64_t digests = cache.range_digest_computations;
    set_trusted_certificates(fixture.engine, {identity.certificate});
    EXPECT_EQ(status(), sign::SignatureStatus::Valid);
    // Validating the unchanged document again loads nothing and hashes nothing.
    EXPECT_EQ(cache.timestamp_search_loads, searched);
    EXPECT_EQ(cache.signed_version_loads, versions);
    EXPECT_EQ(cache.range_digest_computations, digests);
    // The status is Valid before and after the edit, so it can't show whether a new check took
    // place. The address of the records can: a different one means the verdict was made anew for
    // the edited document and not carried over.
    const auto* trusted_records = fixture.session().signatures.get();

    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("signed")));
    EXPECT_NE(fixture.session().signatures.get(), trusted_records);
    EXPECT_EQ(status(), sign::SignatureStatus::Valid);
    // The search for document timestamps is remembered across the edit: only
    // the changed objects are read again, as saved and as they are now.
    EXPECT_TRUE(fixture.session().signature_cache->timestamp_scan);
    const std::size_t changed = cos::changed_object_numbers(*fixture.session().document).size();
    // Allows two loads for each changed object, one as saved and one as it is now. With 3 changed
    // objects the count may grow by 6 at most; a search that began again over the whole file would
    // go past that in a document with many more objects.
    EXPECT_LE(cache.timestamp_search_loads, searched + 2 * changed);
    const auto* edited_records = fixture.session().signatures.get();

    ASSERT_TRUE(undo_edit(fixture.engine, fixture.id));
    EXPECT_NE(fixture.session().signatures.get(), edited_records);
    EXPECT_EQ(status(), sign::SignatureStatus::Valid);
}

// What a check says of each signature.
using Verdicts = std::vector<std::tuple<sign::SignatureStatus, sign::ChangeVerdict, std::uint64_t>>;
// Reduces the records to what a user would be told: status, what changed since signing, and how
// many bytes the signature covers. The order of the records is kept, so two equal lists also mean
// the same signatures in the same order.
Verdicts verdicts_of(const std::vector<sign::SignatureInfo>& records) {
    Verdicts verdicts;
    for (const sign::SignatureInfo& record : records)
        verdicts.emplace_back(record.status, record.changes, record.signed_length);
    return verdicts;
}

// The session's document and bytes as a check in the call reads them.
Verdicts checked_in_call(const Session& session) {
    // The cache is new, so nothing remembered by the session can hide a stale verdict. The
    // document, bytes and trusted list are the session's present ones, which makes this the
    // reference for verdicts that reached the session by another way, such as a worker's.
    sign::SignatureValidationCache fresh;
    return verdicts_of(sign::verify_signatures(*session.document, *session.file_bytes,
                                               *session.trusted_certificates, fresh));
}

// The edit's run checks the signatures over the bytes it wrote; finishing
// installs both, or only the bytes when the trusted list changed meanwhile.
TEST(SignDocument, AnEditsRunChecksTheSignaturesItsFinishInstalls) {
    // The first round leaves the trusted list alone between run and finish; the second empties it
    // there, so the verdicts the run made belong to a list no longer in force.
    for (const bool trust_changes : {false, true}) {
        SCOPED_TRACE(trust_changes);
        EngineWithDocument fixture;
        const sign::DigitalId identity = sign::testing::p256_identity();
        ASSERT_NO_FATAL_FAILURE(sign_and_reload(fixture, identity));
        set_trusted_certificates(fixture.engine, {identity.certificate});
        auto prepared = prepare_edit(fixture.engine, fixture.id, set_title("after signing"));
        ASSERT_TRUE(prepared.has_value());
        // The run works on another thread, as it would behind an interface, and is joined at once
        // so that the test can read `prepared` without sharing it.
        std::jthread([&] { run_prepared_edit(*prepared); }).join();
        ASSERT_TRUE(prepared->written.has_value());
        // Copies the handles before `prepared` is moved into the finish, to compare them later
        // with what the session holds.
        const EditedBytes checked = *prepared->written;
        const auto written = current_document_bytes(prepared->copy);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(*checked.bytes, **written);
        ASSERT_EQ(checked.signatures->size(), 1u);
        EXPECT_EQ(checked.signatures->front().status, sign::SignatureStatus::Valid);
        // The title was changed after the signature was made, so the check has to report a change.
        // A verdict of NotModified would mean that the run had checked the document as it was
        // before the edit.
        EXPECT_NE(checked.signatures->front().changes.kind, sign::ChangeVerdict::Kind::NotModified);
        if (trust_changes) set_trusted_certificates(fixture.engine, {});

        ASSERT_TRUE(finish_prepared_edit(fixture.engine, std::move(*prepared)));
        const Session& session = fixture.session();
        ASSERT_TRUE(session.signatures.ready());
        // Compares addresses: the session holds the very records the run made, or others when the
        // list changed. The bytes don't depend on the trusted list, so the check below expects the
        // run's handle in both rounds.
        EXPECT_EQ(session.signatures.get() == checked.signatures.get(), !trust_changes);
        EXPECT_EQ(session.file_bytes, checked.bytes) << "the bytes were written again";
        EXPECT_EQ(*session.file_bytes, *checked.bytes);
        EXPECT_EQ(verdicts_of(*session.signatures), checked_in_call(session));
    }
}

// An undo or redo the interface finishes leaves the check pending; a check
// of an older state that ends later never replaces the newer one's verdict.
TEST(SignDocument, AnUndosCheckIsLeftAndAnOlderOneLeavesTheNewerVerdict) {
    EngineWithDocument fixture;
    const sign::DigitalId identity = sign::testing::p256_identity();
    ASSERT_NO_FATAL_FAILURE(sign_and_reload(fixture, identity));
    set_trusted_certificates(fixture.engine, {identity.certificate});
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("edited")));

    ASSERT_TRUE(undo_edit(fixture.engine, fixture.id, SignatureRecheck::Later));
    EXPECT_FALSE(fixture.session().signatures.ready());
    // This copy shares its reading with the session's handle. Once the redo gives the session
    // another handle, `undone` is the only way for the test to reach the older check.
    const Deferred<std::vector<sign::SignatureInfo>> undone = fixture.session().signatures;
    ASSERT_TRUE(redo_edit(fixture.engine, fixture.id, SignatureRecheck::Later));
    const Deferred<std::vector<sign::SignatureInfo>> redone = fixture.session().signatures;
    // The older check completes first. It fills its own reading, which the session no longer looks
    // at, so the session must still count as pending.
    std::jthread([&] { EXPECT_TRUE(read_signature_check(undone)); }).join();
    EXPECT_FALSE(fixture.session().signatures.ready());
    std::jthread([&] { EXPECT_TRUE(read_signature_check(redone)); }).join();
    ASSERT_TRUE(fixture.session().signatures.ready());
    EXPECT_EQ(verdicts_of(*fixture.session().signatures), checked_in_call(fixture.session()));
    ASSERT_EQ(undone.if_ready()->size(), 1u);
    EXPECT_EQ(undone.if_ready()->front().changes.kind, sign::ChangeVerdict::Kind::NotModified);
    // The two states have to give different verdicts, or the test would prove little: if they were
    // equal, the older verdict landing in the session would go unnoticed.
    EXPECT_NE(verdicts_of(*undone.if_ready()), verdicts_of(*redone.if_ready()));
}

// Runs the prepared edit on a worker, which writes the edited bytes and
// leaves the check: `run_bytes` is what it wrote, the copy's bytes.
void run_writing_bytes_alone(PreparedEdit& prepared, cos::SharedBytes& run_bytes) {
    std::jthread([&] { run_prepared_edit(prepared); }).join();
    ASSERT_TRUE(prepared.outcome.has_value()) << prepared.outcome.error().message();
    ASSERT_TRUE(prepared.written.has_value()) << "the run wrote no bytes";
    // A null pointer means that no check was made, which is different from an empty list, where a
    // check found no signatures. The finish has to see the first and arrange a check of its own.
    EXPECT_EQ(prepared.written->signatures, nullptr);
    const auto written = current_document_bytes(prepared.copy);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*prepared.written->bytes, **written);
    // Handed out through a parameter because fatal assertions need a function returning void. The
    // caller compares this handle after the finish, when `prepared` has been moved away.
    run_bytes = prepared.written->bytes;
}

// The session after one edit is that of the same edit made in the call:
// bytes, history, pages and what a save writes.
void expect_same_edited_document(EngineWithDocument& fixture, EngineWithDocument& reference) {
    const Session& session = fixture.session();
    const Session& expected = reference.session();
    // The two sessions live in different engines, so the contents are compared and not the
    // handles. The same holds for the saved files below, which carry the save's date and match
    // because both fixtures pin the clock to the same second.
    EXPECT_EQ(*session.file_bytes, *expected.file_bytes);
    ASSERT_EQ(session.undo.size(), expected.undo.size());
    EXPECT_EQ(session.undo.back().label.text, expected.undo.back().label.text);
    EXPECT_TRUE(session.redo.empty());
    EXPECT_EQ(session.structure.inspected.pages, expected.structure.inspected.pages);
    const auto saved = save_incremental(fixture.engine, fixture.id);
    const auto expected_saved = save_incremental(reference.engine, reference.id);
    ASSERT_TRUE(saved.has_value() && expected_saved.has_value());
    EXPECT_EQ(**saved, **expected_saved);
}

// Edits whose views are refreshed in different ways, and whose bytes draw
// on no random names.
std::vector<std::pair<const char*, DocumentEdit>> edits_refreshed_differently() {
    // The results of two engines are compared byte for byte. edit_seed mixes in nanoseconds, so an
    // edit that took names from the seed could give two different files although both are right;
    // an edit added to this list must not do so.
    edit::AddedText box;
    box.text = "added after the undo";
    box.rect = {100, 700, 300, 650};
    return {
        {"information", set_title("after the undo")},
        {"pages", edits::RotatePages{{1}, 90}},
        {"content", edits::AddText{box, 0}},
    };
}

// An edit started while the session's earlier check is still pending (an
// undo's, left for a worker that has not read it) runs and finishes without
// that check: the run writes the bytes only, and the finish leaves the
// edit's own check pending, checking nothing in the call. The verdict read
// later, the history and the saved bytes are those of the same edit made
// after the undo was checked in the call.
TEST(SignDocument, AnEditStartedWhileTheCheckIsPendingLeavesItsOwnCheck) {
    const sign::DigitalId identity = sign::testing::p256_identity();
    const std::vector<std::pair<const char*, DocumentEdit>> cases = edits_refreshed_differently();
    // Brings a fixture to the same point each time: signed, trusted, edited once and undone.
    // `recheck` decides only whether the undo's check is already made or still waiting, so the two
    // fixtures differ in that and in nothing else that matters here.
    const auto undone_signed_file = [&](EngineWithDocument& fixture, SignatureRecheck recheck) {
        ASSERT_NO_FATAL_FAILURE(sign_and_reload(fixture, identity));
        set_trusted_certificates(fixture.engine, {identity.certificate});
        ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("edited")));
        ASSERT_TRUE(undo_edit(fixture.engine, fixture.id, recheck));
    };
    for (const auto& [name, edit] : cases) {
        SCOPED_TRACE(name);
        EngineWithDocument checked_first;
        ASSERT_NO_FATAL_FAILURE(undone_signed_file(checked_first, SignatureRecheck::InCall));
        ASSERT_TRUE(apply_to_document(checked_first.engine, checked_first.id, edit));
        const Session& expected = checked_first.session();

        EngineWithDocument fixture;
        ASSERT_NO_FATAL_FAILURE(undone_signed_file(fixture, SignatureRecheck::Later));
        const Deferred<std::vector<sign::SignatureInfo>> held = fixture.session().signatures;
        ASSERT_FALSE(held.ready());
        // A reference to the live counter, with its value copied on the next line. Comparing the
        // two later shows whether anything searched the file in between, whichever thread did it.
        const std::atomic<std::uint64_t>& searched =
            fixture.session().signature_cache->timestamp_search_loads;
        const std::uint64_t searched_before = searched;
        auto prepared = prepare_edit(fixture.engine, fixture.id, edit);
        ASSERT_TRUE(prepared.has_value());
        cos::SharedBytes run_bytes;
        ASSERT_NO_FATAL_FAILURE(run_writing_bytes_alone(*prepared, run_bytes));
        EXPECT_FALSE(held.ready()) << "the run read the pending check";

        ASSERT_TRUE(
            finish_prepared_edit(fixture.engine, std::move(*prepared), SignatureRecheck::Later));
        Session& session = fixture.session();
        EXPECT_EQ(searched, searched_before) << "checked in the run or the finish";
        EXPECT_FALSE(held.ready());
        EXPECT_EQ(session.file_bytes, run_bytes) << "the finish wrote the bytes again";
        const Deferred<std::vector<sign::SignatureInfo>> check = session.signatures;
        ASSERT_FALSE(check.ready());
        // Being pending is not enough: the session could still hold the undo's handle, whose
        // verdict is about the document before this edit. The edit must have brought a reading of
        // its own.
        EXPECT_FALSE(check.same_reading(held));
        std::jthread([&] { EXPECT_TRUE(read_signature_check(check)); }).join();
        ASSERT_TRUE(session.signatures.ready());
        EXPECT_FALSE(held.ready()) << "the older check was read";

        ASSERT_FALSE(verdicts_of(*session.signatures).empty());
        // Three answers have to agree: the worker's, that of the fixture checked step by step in
        // the call, and a check made now with a new cache. The assertion above keeps empty lists
        // from agreeing by accident.
        EXPECT_EQ(verdicts_of(*session.signatures), verdicts_of(*expected.signatures));
        EXPECT_EQ(verdicts_of(*session.signatures), checked_in_call(session));
        expect_same_edited_document(fixture, checked_first);
    }
}

// An edit that would force a rewrite of the signed document still needs to
// know whether a signature is signed: its run reads the pending check, and
// the edit is refused.
TEST(SignDocument, ARewritingEditStartedWhileTheCheckIsPendingStillReadsIt) {
    EngineWithDocument fixture;
    const sign::DigitalId identity = sign::testing::p256_identity();
    ASSERT_NO_FATAL_FAILURE(sign_and_reload(fixture, identity));
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("edited")));
    ASSERT_TRUE(undo_edit(fixture.engine, fixture.id, SignatureRecheck::Later));
    const Deferred<std::vector<sign::SignatureInfo>> held = fixture.session().signatures;
    ASSERT_FALSE(held.ready());
    const cos::SharedBytes bytes = fixture.session().file_bytes;

    auto prepared = prepare_edit(fixture.engine, fixture.id, protect("open", "owner"));
    ASSERT_TRUE(prepared.has_value());
    std::jthread([&] { run_prepared_edit(*prepared); }).join();
    // Unlike the edits of the previous test, this one can't be decided without the verdicts, so
    // the run reads the pending check itself, on the worker, and leaves it ready for the session
    // too.
    EXPECT_TRUE(held.ready());
    const auto refused =
        finish_prepared_edit(fixture.engine, std::move(*prepared), SignatureRecheck::Later);
    // The run has already decided; the finish passes its refusal on. No certificate is trusted in
    // this test, so the refusal comes from the document being signed and not from the signature
    // being valid.
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::SignedRefusal);
    EXPECT_EQ(fixture.session().file_bytes, bytes);
    EXPECT_TRUE(fixture.session().undo.empty());
}

// An edit of an unsigned file whose opening check is still pending (the
// open's worker has not read it, nor searched the file for document
// timestamps): the run does not read it, and the finish leaves the edit's
// own check for a worker instead of searching the file in the call.
TEST(SignDocument, AnEditOfAnUnsignedFileWhoseOpeningCheckIsPendingLeavesItsOwn) {
    EngineWithDocument fixture;
    Session& session = fixture.session();
    // As the open leaves the session before its worker reads the views.
    session.signature_cache = std::make_shared<sign::SignatureValidationCache>();
    leave_opening_views(session, session.file_bytes, session.trusted_certificates);
    const Deferred<std::vector<sign::SignatureInfo>> held = session.signatures;
    ASSERT_FALSE(held.ready());

    auto prepared = prepare_edit(fixture.engine, fixture.id, set_title("right after the open"));
    ASSERT_TRUE(prepared.has_value());
    std::jthread([&] { run_prepared_edit(*prepared); }).join();
    EXPECT_FALSE(held.ready()) << "the run read the pending check";
    ASSERT_TRUE(prepared->written.has_value());
    EXPECT_EQ(prepared->written->signatures, nullptr);
    ASSERT_TRUE(
        finish_prepared_edit(fixture.engine, std::move(*prepared), SignatureRecheck::Later));
    EXPECT_EQ(session.signature_cache->timestamp_search_loads, 0u) << "searched in the call";
    const Deferred<std::vector<sign::SignatureInfo>> check = session.signatures;
    // Nobody knows yet that this file has no signatures, so the finish can't skip the check and
    // leaves it pending. Only the worker's reading below turns it into an empty list.
    ASSERT_FALSE(check.ready());
    std::jthread([&] { EXPECT_TRUE(read_signature_check(check)); }).join();
    ASSERT_TRUE(session.signatures.ready());
    EXPECT_TRUE(session.signatures->empty());
    EXPECT_EQ(session.structure.inspected.title,
              std::optional<std::string>("right after the open"));
    EXPECT_FALSE(held.ready());
}

// An edit of an unsigned file, whose verdicts are known to be empty: the run
// writes the bytes, so that the finish on the interface thread only
// installs them. Verdicts, history and saved bytes are those of the same
// edit made in the call.
TEST(SignDocument, AnEditOfAnUnsignedFileWritesItsBytesInTheRun) {
    for (const auto& [name, edit] : edits_refreshed_differently()) {
        SCOPED_TRACE(name);
        EngineWithDocument in_call;
        ASSERT_TRUE(apply_to_document(in_call.engine, in_call.id, edit));

        EngineWithDocument fixture;
        Session& session = fixture.session();
        // This is what separates the case from the previous one: the verdicts are known, and
        // empty, before the edit begins.
        ASSERT_TRUE(session.signatures.ready());
        ASSERT_TRUE(session.signatures->empty());
        auto prepared = prepare_edit(fixture.engine, fixture.id, edit);
        ASSERT_TRUE(prepared.has_value());
        cos::SharedBytes run_bytes;
        ASSERT_NO_FATAL_FAILURE(run_writing_bytes_alone(*prepared, run_bytes));

        ASSERT_TRUE(
            finish_prepared_edit(fixture.engine, std::move(*prepared), SignatureRecheck::Later));
        EXPECT_EQ(session.file_bytes, run_bytes) << "the finish wrote the bytes again";
        // Ready at once although the finish was asked for Later: with no signatures before the
        // edit, there is nothing worth leaving for a worker. A pending handle here would make the
        // interface wait for an answer it already has.
        ASSERT_TRUE(session.signatures.ready());
        EXPECT_TRUE(session.signatures->empty());
        EXPECT_EQ(verdicts_of(*session.signatures), checked_in_call(session));
        expect_same_edited_document(fixture, in_call);
    }
}

// An edit of a signed XFA form: a text field bound to the form's data.
std::vector<std::uint8_t> signable_xfa_form() {
    // The field's value and the form data both say Ada, so the form starts out consistent and
    // filling in "Bo" is a real change. It is saved to bytes because the fixture opens a file, not
    // a document in memory.
    const cos::Document form = testing::static_xfa_form(
        "<form1><Name>Ada</Name></form1>", {{5, testing::bound_field("Name", "/FT /Tx /V (Ada)")}});
    return cos::save_document(form, cos::SaveOptions{}).value();
}

// Words recognized on the first page, placed where it is now.
std::vector<PageOcrResult> recognized_words(const Session& session) {
    PageOcrResult result;
    result.words.push_back(ocr::PlacedWord{"Scanned", 72, 600, 120, 0, 0, 14});
    // Takes the page's summary as the session has it at this moment. The step below therefore
    // calls this after the edits that come before it and not once for both fixtures.
    result.planned = session.structure.inspected.pages.at(0);
    return {result};
}

// The steps that rebuild a signed session's views besides undo and redo: a
// save's reload, a revert, a signing's reload, an edit's finish that cannot
// take the run's verdicts (an XFA form's, whose refresh marks buttons before
// the check; one after a change of the trusted list), the reload of a file
// changed on disk, and an edit or text recognition applied in the call.
// Each leaves its check pending when asked to, without checking in the call
// (the check's search for document timestamps loads nothing meanwhile), and
// the verdict a worker reads later, with the bytes, is the one the same step
// checked in the call gives.
TEST(SignDocument, StepsThatRebuildTheViewsMayLeaveTheirCheckForAWorker) {
    using Step = std::function<void(EngineWithDocument&, SignatureRecheck)>;
    const sign::DigitalId identity = sign::testing::p256_identity();
    // The step's own call; with Later it checks nothing meanwhile, in the
    // session's cache or in the one a reload's fresh open starts.
    const auto step_call = [](EngineWithDocument& fixture, SignatureRecheck recheck,
                              const std::function<void()>& call) {
        // Holds the old cache for the length of the call. A reload may replace it, and as long as
        // this pointer keeps it alive a new cache can't appear at the same address and be taken
        // for the old one.
        const std::shared_ptr<sign::SignatureValidationCache> cache =
            fixture.session().signature_cache;
        const std::uint64_t searched = cache->timestamp_search_loads;
        call();
        const sign::SignatureValidationCache& now = *fixture.session().signature_cache;
        if (recheck == SignatureRecheck::Later) {
            // With the same cache the counter must stand still: if it was 40 before, it is 40
            // after. With a new one it must be 0, since comparing with 40 would fail a step that
            // did nothing wrong.
            EXPECT_EQ(now.timestamp_search_loads, &now == cache.get() ? searched : 0)
                << "checked in the call";
        }
    };
    const auto finish_edit = [&](EngineWithDocument& fixture, DocumentEdit edit,
                                 SignatureRecheck recheck, bool trust_changes) {
        auto prepared = prepare_edit(fixture.engine, fixture.id, std::move(edit));
        ASSERT_TRUE(prepared.has_value());
        run_prepared_edit(*prepared);
        // `trust_changes` also tells the two kinds of document apart. The ordinary one is called
        // with true and its run leaves bytes; the XFA form is called with false and its run leaves
        // none, so the finish has to write and check by itself. A new case with another
        // combination needs a separate flag.
        ASSERT_EQ(prepared->written.has_value(), trust_changes) << "the run checked an XFA form";
        if (trust_changes) set_trusted_certificates(fixture.engine, {});
        step_call(fixture, recheck, [&] {
            ASSERT_TRUE(finish_prepared_edit(fixture.engine, std::move(*prepared), recheck));
        });
    };
    const std::vector<std::tuple<const char*, std::vector<std::uint8_t>, Step>> steps = {
        {"save", text_pages(2),
         [&](EngineWithDocument& fixture, SignatureRecheck recheck) {
             // Made outside step_call, because only the reload is measured. The other steps
             // likewise prepare their bytes, signature or recognized words first.
             const auto bytes = save_incremental(fixture.engine, fixture.id);
             ASSERT_TRUE(bytes.has_value());
             step_call(fixture, recheck, [&] {
                 ASSERT_TRUE(
                     reload_from_bytes(fixture.engine, fixture.id, *bytes, std::nullopt, recheck));
             });
         }},
        {"revert", text_pages(2),
         [&](EngineWithDocument& fixture, SignatureRecheck recheck) {
             step_call(fixture, recheck, [&] {
                 ASSERT_TRUE(reload_saved_version(fixture.engine, fixture.id, recheck));
             });
         }},
        {"signing", text_pages(2),
         [&](EngineWithDocument& fixture, SignatureRecheck recheck) {
             sign::SignOptions options;
             // Higher on the page than the first signature, whose box ends at 60 where this one
             // begins at 100, so the two don't overlap. The file then has two signatures, and both
             // verdicts are compared.
             options.rect = std::array<double, 4>{10, 100, 200, 150};
             options.date = "D:20260101000000Z";
             const auto signed_bytes = sign_document(fixture.engine, fixture.id, identity, options);
             ASSERT_TRUE(signed_bytes.has_value()) << signed_bytes.error().message();
             step_call(fixture, recheck, [&] {
                 ASSERT_TRUE(reload_after_signing(fixture.engine, fixture.id, *signed_bytes,
                                                  std::nullopt, recheck));
             });
         }},
        {"edit finished after a trust change", text_pages(2),
         [&](EngineWithDocument& fixture, SignatureRecheck recheck) {
             finish_edit(fixture, set_title("again"), recheck, true);
         }},
        {"XFA form's field filled", signable_xfa_form(),
         [&](EngineWithDocument& fixture, SignatureRecheck recheck) {
             finish_edit(fixture, edits::FillField{"Name", {forms::FieldValue::Text{"Bo"}}},
                         recheck, false);
         }},
        {"file changed on disk reloaded", text_pages(2),
         [&](EngineWithDocument& fixture, SignatureRecheck recheck) {
             // The same bytes stand in for the changed file: what counts here is that the reload
             // opens them anew and where it leaves the check, not what changed on disk.
             const cos::SharedBytes bytes = fixture.session().file_bytes;
             step_call(fixture, recheck, [&] {
                 ASSERT_TRUE(reload_changed_file(fixture.engine, fixture.id, bytes, recheck));
             });
         }},
        {"edit applied in the call", text_pages(2),
         [&](EngineWithDocument& fixture, SignatureRecheck recheck) {
             step_call(fixture, recheck, [&] {
                 ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id,
                                               edits::RotatePages{{1}, 90}, recheck));
             });
         }},
        {"recognized text written", text_pages(2),
         [&](EngineWithDocument& fixture, SignatureRecheck recheck) {
             std::vector<PageOcrResult> results = recognized_words(fixture.session());
             step_call(fixture, recheck, [&] {
                 const auto written =
                     apply_ocr_results(fixture.engine, fixture.id, results, recheck);
                 ASSERT_TRUE(written.has_value()) << written.error().message();
                 EXPECT_EQ(*written, 1u);
             });
         }},
    };
    for (const auto& [name, pdf, step] : steps) {
        SCOPED_TRACE(name);
        std::vector<Verdicts> verdicts;
        std::vector<cos::Bytes> bytes;
        // InCall runs first, so front() holds the reference and back() the result read later by a
        // worker. Each round has a fixture of its own, since a step changes the session it runs
        // on.
        for (const SignatureRecheck recheck : {SignatureRecheck::InCall, SignatureRecheck::Later}) {
            EngineWithDocument fixture(pdf);
            ASSERT_NO_FATAL_FAILURE(sign_and_reload(fixture, identity));
            set_trusted_certificates(fixture.engine, {identity.certificate});
            ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("edited")));
            ASSERT_NO_FATAL_FAILURE(step(fixture, recheck));
            const Deferred<std::vector<sign::SignatureInfo>> check = fixture.session().signatures;
            ASSERT_EQ(check.ready(), recheck == SignatureRecheck::InCall);
            // In the first round the check was made already, and reading it again must still
            // answer true; in the second this is where it takes place.
            std::jthread([&] { EXPECT_TRUE(read_signature_check(check)); }).join();
            ASSERT_TRUE(fixture.session().signatures.ready());
            verdicts.push_back(verdicts_of(*fixture.session().signatures));
            EXPECT_EQ(verdicts.back(), checked_in_call(fixture.session()));
            bytes.push_back(*fixture.session().file_bytes);
        }
        ASSERT_FALSE(verdicts.front().empty());
        EXPECT_EQ(verdicts.front(), verdicts.back());
        EXPECT_EQ(bytes.front(), bytes.back());
    }
}

// An edit that fails to land (here the bytes its run wrote can't be read
// back) is rolled back: the session is as before it, its document, pages,
// history and saved bytes, and the verdicts of that state come from a check
// in the call or, when asked, one left pending for a worker.
TEST(SignDocument, ARolledBackEditLeavesTheSessionAsItWas) {
    const sign::DigitalId identity = sign::testing::p256_identity();
    for (const SignatureRecheck recheck : {SignatureRecheck::InCall, SignatureRecheck::Later}) {
        SCOPED_TRACE(recheck == SignatureRecheck::Later ? "later" : "in the call");
        EngineWithDocument fixture;
        ASSERT_NO_FATAL_FAILURE(sign_and_reload(fixture, identity));
        set_trusted_certificates(fixture.engine, {identity.certificate});
        ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("edited")));
        Session& session = fixture.session();
        // Copies the content and not the handle, because undoing the failed edit may write the
        // same bytes anew. saved_bytes, by contrast, has no reason to be replaced and is compared
        // as a handle.
        const cos::Bytes bytes = *session.file_bytes;
        const cos::SharedBytes saved = session.saved_bytes;
        const std::vector<inspect::SummaryPage> pages = session.structure.inspected.pages;
        const std::uint64_t count = session.edit_count;
        const Verdicts verdicts = verdicts_of(*session.signatures);
        ASSERT_EQ(verdicts, checked_in_call(session));

        edit::AddedText box;
        box.text = "never landed";
        box.rect = {100, 700, 300, 650};
        auto prepared = prepare_edit(fixture.engine, fixture.id, edits::AddText{box, 0});
        ASSERT_TRUE(prepared.has_value());
        run_prepared_edit(*prepared);
        ASSERT_TRUE(prepared->outcome.has_value()) << prepared->outcome.error().message();
        ASSERT_TRUE(prepared->written.has_value());
        // The run has succeeded; its bytes are spoiled only now, so the failure comes as late as
        // possible, when the finish reads them back. That is the moment at which the session could
        // be left half changed.
        prepared->written->bytes = shared("not a pdf");
        const std::atomic<std::uint64_t>& searched =
            session.signature_cache->timestamp_search_loads;
        const std::uint64_t searched_before = searched;
        const auto failed = finish_prepared_edit(fixture.engine, std::move(*prepared), recheck);
        ASSERT_FALSE(failed.has_value());
        EXPECT_TRUE(
            failed.error().message().starts_with("the edited document could not be reopened"))
            << failed.error().message();

        EXPECT_EQ(*session.file_bytes, bytes);
        // Writes the document out again to see its content. Checking file_bytes alone would miss a
        // rollback that restored the bytes but kept the edited document, and the next save would
        // then contain the edit.
        const auto written = current_document_bytes(*session.document);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(**written, bytes) << "the document is the one before the edit";
        EXPECT_EQ(session.saved_bytes, saved);
        EXPECT_EQ(session.structure.inspected.pages, pages);
        EXPECT_EQ(session.edit_count, count);
        ASSERT_EQ(session.undo.size(), 1u);
        EXPECT_EQ(session.undo.back().label.text, "Change Title");
        EXPECT_TRUE(session.redo.empty());
        EXPECT_TRUE(session.dirty);
        // Pages must still be drawable after the failure, so the rollback has to leave a renderer
        // behind as well as a document.
        EXPECT_TRUE(session.render_pool.has_value());

        const Deferred<std::vector<sign::SignatureInfo>> check = session.signatures;
        ASSERT_EQ(check.ready(), recheck == SignatureRecheck::InCall);
        if (recheck == SignatureRecheck::Later) {
            EXPECT_EQ(searched, searched_before) << "checked in the call";
        }
        std::jthread([&] { EXPECT_TRUE(read_signature_check(check)); }).join();
        ASSERT_TRUE(session.signatures.ready());
        EXPECT_EQ(verdicts_of(*session.signatures), verdicts);
    }
}

// A trust change leaves the check for a worker: pending until it ran, and a
// check for an older list that ends after a newer change, or after an edit,
// never replaces the verdict the document holds.
TEST(SignDocument, ACheckForAnOlderTrustListLeavesTheNewerVerdict) {
    EngineWithDocument fixture;
    const sign::DigitalId identity = sign::testing::p256_identity();
    ASSERT_NO_FATAL_FAILURE(sign_and_reload(fixture, identity));
    // None while pending.
    const auto verdict =
        [](const std::vector<sign::SignatureInfo>* records) -> std::optional<sign::SignatureStatus> {
        // if_ready gives null while a check is pending, and that becomes "none". The size test
        // also keeps a missing or doubled signature from passing as a status.
        if (!records || records->size() != 1) return std::nullopt;
        return records->front().status;
    };
    ASSERT_EQ(verdict(fixture.session().signatures.if_ready()), sign::SignatureStatus::Unknown);

    const auto trusting = change_trusted_certificates(fixture.engine, {identity.certificate});
    ASSERT_EQ(trusting.size(), 1u);
    EXPECT_FALSE(fixture.session().signatures.ready());
    // A second change while the first check is still waiting. The session now follows
    // `distrusting`, and `trusting` has become the older check although neither has been read.
    const auto distrusting = change_trusted_certificates(fixture.engine, {});
    ASSERT_EQ(distrusting.size(), 1u);
    EXPECT_FALSE(fixture.session().signatures.ready());
    std::jthread([&] { EXPECT_TRUE(read_signature_check(distrusting.front())); }).join();
    EXPECT_EQ(verdict(fixture.session().signatures.if_ready()), sign::SignatureStatus::Unknown);
    // The older check ends last and finds Valid, by the list it was made for. The session must
    // stay with Unknown: the certificate is no longer trusted, and showing Valid would be the
    // worst outcome of the race.
    std::jthread([&] { EXPECT_TRUE(read_signature_check(trusting.front())); }).join();
    EXPECT_EQ(verdict(trusting.front().if_ready()), sign::SignatureStatus::Valid);
    EXPECT_EQ(verdict(fixture.session().signatures.if_ready()), sign::SignatureStatus::Unknown);

    // An edit while the check is pending checks with the list of that time.
    const auto late = change_trusted_certificates(fixture.engine, {identity.certificate});
    ASSERT_EQ(late.size(), 1u);
    // The edit's check is made in the call, with the list that holds the certificate, so the
    // session is ready with Valid although `late` has not been read.
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("edited")));
    EXPECT_EQ(verdict(fixture.session().signatures.if_ready()), sign::SignatureStatus::Valid);
    ASSERT_TRUE(change_trusted_certificates(fixture.engine, {}).size() == 1u);
    std::jthread([&] { EXPECT_TRUE(read_signature_check(late.front())); }).join();
    EXPECT_FALSE(fixture.session().signatures.ready());
    // No worker was given the last change's check, so get() has to obtain the verdict here, where
    // if_ready would have returned null. It is Unknown because the list is empty again.
    EXPECT_EQ(verdict(fixture.session().signatures.get()), sign::SignatureStatus::Unknown);
}

// A file whose open began before the trusted list changed is checked again
// with the new list once it joins the engine.
TEST(SignDocument, AFileOpenedWithAReplacedListIsCheckedWithTheEngines) {
    EngineWithDocument fixture;
    const sign::DigitalId identity = sign::testing::p256_identity();
    ASSERT_NO_FATAL_FAILURE(sign_and_reload(fixture, identity));
    // Opened outside the engine with a default context, that is, without the certificate. The
    // engine's list changes before this session joins, as happens when an open runs on a worker
    // while the user edits the list.
    auto opened = open_session(OpenContext{}, "late.pdf", std::nullopt,
                               fixture.session().file_bytes, std::nullopt);
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    set_trusted_certificates(fixture.engine, {identity.certificate});
    // The session already in the engine was checked by the change itself, so there is nothing to
    // follow. The late one gets a check the first time, and none the second time, once it has
    // caught up.
    EXPECT_FALSE(follow_trusted_certificates(fixture.engine, fixture.id).has_value());

    const DocumentId late = add_session(fixture.engine, std::move(*opened));
    const auto check = follow_trusted_certificates(fixture.engine, late);
    ASSERT_TRUE(check.has_value());
    EXPECT_TRUE(read_signature_check(*check));
    const auto* records = find_session(fixture.engine, late)->signatures.if_ready();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ(records->front().status, sign::SignatureStatus::Valid);
    EXPECT_FALSE(follow_trusted_certificates(fixture.engine, late).has_value());
}

// A document known to have no signatures is not checked again; the blocking
// form leaves every signed document checked.
TEST(SignDocument, OnlyDocumentsThatMayBeSignedAreCheckedOnATrustChange) {
    EngineWithDocument unsigned_file;
    ASSERT_TRUE(unsigned_file.session().signatures.ready());
    ASSERT_TRUE(unsigned_file.session().signatures->empty());
    // Known to be unsigned, so the change returns no check and the verdicts stay ready. If a
    // change put such files back to pending, each of them would need a worker just to find nothing
    // again.
    EXPECT_TRUE(change_trusted_certificates(unsigned_file.engine, {}).empty());
    EXPECT_TRUE(unsigned_file.session().signatures.ready());

    EngineWithDocument signed_file;
    const sign::DigitalId identity = sign::testing::p256_identity();
    ASSERT_NO_FATAL_FAILURE(sign_and_reload(signed_file, identity));
    set_trusted_certificates(signed_file.engine, {identity.certificate});
    const auto* records = signed_file.session().signatures.if_ready();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ(records->front().status, sign::SignatureStatus::Valid);
}

// A comment added through the engine and saved as an update: the earlier
// signature reads it as a comment (the writer stores the page's crop box of
// reals as integers, the same numbers) and the save's date as metadata;
// permitted without certification and under level 3, refused under level 2.
TEST(SignDocument, ACommentSavedAfterSigningIsAComment) {
    render::fixtures::TestPage page;
    page.entries = "/MediaBox [0 0 200 100] /CropBox [0.0 0.0 200.0 100.0]";
    page.resources = testing::kHelvetica;
    page.content = "BT /F1 12 Tf 20 80 Td (Signed) Tj ET";
    const sign::DigitalId identity = sign::testing::p256_identity();
    using Kind = sign::ChangeVerdict::Kind;
    // The level takes effect with certification only: the first case has level 2 and still permits
    // the comment, while the same level with certify set refuses it.
    const struct {
        bool certify;
        std::uint8_t level;
        sign::ChangeVerdict expected;
    } cases[] = {{false, 2, {Kind::Permitted, {"comments", "metadata"}}},
                 {true, 2, {Kind::NotPermitted, {"comments"}}},
                 {true, 3, {Kind::Permitted, {"comments", "metadata"}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.certify ? "certified, level " : "approval, level ") +
                     std::to_string(c.level));
        EngineWithDocument fixture(render::fixtures::make_pdf({page}));
        sign::SignOptions options;
        options.rect = std::array<double, 4>{100, 10, 190, 40};
        options.date = "D:20260101000000Z";
        options.certify = c.certify;
        options.docmdp_level = c.level;
        const auto signed_bytes = sign_document(fixture.engine, fixture.id, identity, options);
        ASSERT_TRUE(signed_bytes.has_value()) << signed_bytes.error().message();
        ASSERT_TRUE(reload_after_signing(fixture.engine, fixture.id, *signed_bytes, std::nullopt));
        annot::NewComment comment;
        comment.colour = {1, 0, 0};
        // The rectangle ends at x 60 and the signature's box starts at 100, so the comment doesn't
        // touch the signature's appearance.
        comment.kind = annot::kinds::Rectangle{{10, 10}, {60, 40}};
        ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, edits::AddComment{comment}));
        const auto saved = save_incremental(fixture.engine, fixture.id);
        ASSERT_TRUE(saved.has_value()) << saved.error().message();
        const cos::Bytes& bytes = **saved;
        // Opens the saved file afresh and checks it without a cache, as a reader that knows
        // nothing of this session would. A verdict taken from the session could owe something to
        // what it remembers from before the save.
        const auto document = cos::load_document(
            *saved, cos::OpenCredentials::password(std::nullopt), cos::kFullDecodeLimit);
        ASSERT_TRUE(document);
        const std::vector<sign::Certificate> trusted = {identity.certificate};
        const auto records = sign::verify_signatures_uncached(*document, bytes, trusted);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].changes, c.expected);
        // The certificate is trusted and the signed bytes are untouched in each case, so the
        // status depends on the changes alone: a change that isn't permitted makes the signature
        // Invalid.
        EXPECT_EQ(records[0].status, c.expected.kind == Kind::Permitted
                                         ? sign::SignatureStatus::Valid
                                         : sign::SignatureStatus::Invalid);
    }
}

TEST(ApplyEdit, PasswordsFollowUndoAndRedoAndReachTheRenderer) {
    EngineWithDocument fixture;
    Session& session = fixture.session();
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, protect("user", "owner")));
    EXPECT_EQ(session.protection_passwords, (ProtectionPasswords{"user", "owner"}));
    EXPECT_EQ(session.password, std::optional<std::string>("user"));
    // The render options hold their own copy of the password. If an edit updated just the
    // session's, the pool would get encrypted bytes it can't open, which the rendered page below
    // would show.
    ASSERT_TRUE(session.render_options.password);
    EXPECT_EQ(*session.render_options.password, "user");
    EXPECT_TRUE(session.structure.inspected.encrypted);
    // The pool renders the encrypted bytes with the synced password.
    const auto rendered = testing::render_first_page(session);
    ASSERT_TRUE(rendered.has_value());
    EXPECT_FALSE(rendered->error) << *rendered->error;
    EXPECT_GT(rendered->width, 0u);

    const auto rewritten = save_rewritten(fixture.engine, fixture.id);
    ASSERT_TRUE(rewritten.has_value()) << rewritten.error().message();
    EXPECT_QPDF_ACCEPTS(*(*rewritten), "user");
    EXPECT_QPDF_ACCEPTS(*(*rewritten), "owner");
    // The wrong password has to be turned down by qpdf. Without this check a file saved with no
    // encryption at all might pass the two before it.
    EXPECT_NE(cos::testing::qpdf_check(**rewritten, "wrong").exit_code, 0);

    // Passwords belong to the history step: undo takes them out of the session, the render options
    // and the summary together, and redo brings them back without asking the user.
    ASSERT_TRUE(undo_edit(fixture.engine, fixture.id));
    EXPECT_EQ(session.protection_passwords, (ProtectionPasswords{}));
    EXPECT_EQ(session.password, std::nullopt);
    EXPECT_FALSE(session.render_options.password);
    EXPECT_FALSE(session.structure.inspected.encrypted);
    ASSERT_TRUE(redo_edit(fixture.engine, fixture.id));
    EXPECT_EQ(session.protection_passwords, (ProtectionPasswords{"user", "owner"}));
    EXPECT_EQ(session.password, std::optional<std::string>("user"));
}

TEST(ApplyEdit, AFailedRefreshRollsTheApplyBack) {
    EngineWithDocument fixture;
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, protect("u", "o")));
    ASSERT_TRUE(undo_edit(fixture.engine, fixture.id));
    // Protect, undo and redo leave a protected document whose passwords came out of the history,
    // with one step in undo and none in redo.
    ASSERT_TRUE(redo_edit(fixture.engine, fixture.id));
    Session& session = fixture.session();
    // The open password no longer fits, so the summary cannot be read again.
    session.protection_passwords.open = "wrong";
    const std::uint64_t count = session.edit_count;
    const auto failed = apply_to_document(fixture.engine, fixture.id, edits::RotatePages{{0}, 90});
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message(),
              "the edited document could not be reopened: the password is incorrect");
    // A new edit that can't be read back is undone as a whole: the count is unchanged and the last
    // step is still the protection, not the rotation.
    EXPECT_EQ(session.edit_count, count);
    EXPECT_EQ(session.undo.size(), 1u);
    EXPECT_TRUE(session.redo.empty());
    EXPECT_EQ(session.undo.back().label.text, "Protect with password");
    EXPECT_TRUE(session.render_pool.has_value());
}

TEST(ApplyEdit, AFailedRefreshAfterRedoStillMarksTheSwappedDocument) {
    EngineWithDocument fixture;
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, protect("u", "o")));
    ASSERT_TRUE(undo_edit(fixture.engine, fixture.id));
    Session& session = fixture.session();
    EXPECT_FALSE(session.dirty);
    // The redo step carries the passwords that go with the document it brings back. Spoiling them
    // lets the swap succeed and makes the reading after it fail.
    session.redo.back().previous_protection = {"wrong", "wrong"};
    const std::uint64_t count = session.edit_count;
    const auto failed = redo_edit(fixture.engine, fixture.id);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message(),
              "the edited document could not be reopened: the password is incorrect");
    // The protected document is in place: it must not close without the
    // save prompt.
    EXPECT_TRUE(session.document->security_changed);
    EXPECT_TRUE(session.dirty);
    // Here the step is not taken back, unlike a failed new edit: the count rises and the step has
    // moved to undo. The session therefore has to be marked as changed in spite of the error.
    EXPECT_EQ(session.edit_count, count + 1);
    EXPECT_EQ(session.undo.size(), 1u);
    EXPECT_TRUE(session.render_pool.has_value());
}

TEST(ApplyEdit, SignedDocumentsTakeUpdatesButNoRewrite) {
    // The value holds nothing but its type, so there is no real signature to verify. That is
    // enough to count as signed, and the refusals below don't depend on a valid signature.
    const std::vector<std::uint8_t> pdf = render::fixtures::make_pdf(
        {render::fixtures::TestPage{}},
        "/AcroForm << /Fields [<< /FT /Sig /T (sig) /V << /Type /Sig >> >>] >>");
    EngineWithDocument fixture(pdf);
    ASSERT_EQ(fixture.session().signatures->size(), 1u);
    // A title can be appended to the file as an update, which leaves the signed bytes in place, so
    // it is accepted. Protection and a rewritten save would change those bytes and are refused,
    // leaving the one step in undo.
    ASSERT_TRUE(apply_to_document(fixture.engine, fixture.id, set_title("signed")));
    const auto refused = apply_to_document(fixture.engine, fixture.id, protect("u", "o"));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(),
              "Protect with password isn't possible in a signed document: it would rewrite the "
              "file and invalidate the signatures");
    const auto rewritten = save_rewritten(fixture.engine, fixture.id);
    ASSERT_FALSE(rewritten.has_value());
    EXPECT_EQ(rewritten.error().message(),
              "this document is signed: rewriting it would invalidate its signatures (save it "
              "incrementally instead)");
    EXPECT_EQ(fixture.session().undo.size(), 1u);
}

TEST(ApplyEdit, SeedsDifferByDocumentCountAndTime) {
    const std::uint64_t base = edit_seed(1, 0, std::nullopt, 0);
    // With no time and no nanoseconds only the document's id remains, shifted by 48 bits and
    // combined with the constant: for id 1 that is 0x9E3679B97F4A7C15. The exact values pin the
    // formula, so a change to it shows up here.
    EXPECT_EQ(base, (1ULL << 48) ^ 0x9E3779B97F4A7C15ULL);
    EXPECT_NE(edit_seed(1, 1, std::nullopt, 0), base);
    EXPECT_NE(edit_seed(2, 0, std::nullopt, 0), base);
    EXPECT_EQ(edit_seed(1, 0, std::int64_t{1}, 0), base ^ (1ULL << 17));
    // A time of 0 adds nothing, just like no time at all, and the nanoseconds enter 32 bits up: 5
    // flips the bits of 0x500000000. The time itself enters at bit 17, as the line above shows.
    EXPECT_EQ(edit_seed(1, 0, std::int64_t{0}, 5), base ^ (5ULL << 32));
}

TEST(HistoryLabels, CountLabelChoosesTheForm) {
    struct Case {
        std::uint64_t count;
        const char* text;
    };
    // Exactly 1 takes the singular, and 0 takes the plural like 2. The label has no inserted
    // value, so the text and its template are the same.
    for (const Case& c :
         {Case{0, "Delete pages"}, Case{1, "Delete page"}, Case{2, "Delete pages"}}) {
        const HistoryLabel label = count_label("Delete page", "Delete pages", c.count);
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.template_text, c.text);
        EXPECT_EQ(label.value, std::nullopt);
    }
}

TEST(DocumentInfo, TextIsDecodedTrimmedAndBlankCountsAsAbsent) {
    const std::vector<std::uint8_t> pdf =
        render::fixtures::make_pdf({render::fixtures::TestPage{}});
    cos::Document document = cos::testing::open_pdf(pdf);
    cos::Dictionary info;
    // The length is given because the string contains zero bytes, at which a plain literal would
    // end. After the two-byte mark for big-endian UTF-16 come a space, an accented e and another
    // space; decoding has to come before trimming, or the zero bytes would hide the spaces.
    cos::dict_set(info, "Title",
                  cos::Object::string(std::string_view("\xFE\xFF\x00 \x00\xE9\x00 ", 8)));
    cos::dict_set(info, "Author", cos::Object::string(" \t "));
    cos::dict_set(info, "Subject", cos::Object::integer(3));
    const std::uint32_t number = cos::add_object(document, std::move(info));
    // The trailer gets a reference and not the dictionary itself, so reading the text has to
    // follow it to the object added above.
    cos::dict_set(document.trailer, "Info", cos::Object(cos::Reference{number, 0}));
    EXPECT_EQ(document_info_text(document, "Title"), std::optional<std::string>("\u00e9"));
    // Three ways to have no text: a string of blanks, a value that is a number, and a key that
    // isn't there. Callers get nullopt for each and need not tell them apart.
    EXPECT_EQ(document_info_text(document, "Author"), std::nullopt);
    EXPECT_EQ(document_info_text(document, "Subject"), std::nullopt);
    EXPECT_EQ(document_info_text(document, "Keywords"), std::nullopt);
}

}  // namespace
}  // namespace ts::engine

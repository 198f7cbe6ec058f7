/*
 * Exercises reverting, unlocking and the recovery list on real sessions opened from generated
 * files, some of them encrypted with qpdf. Tests make history by setting the document title, then
 * look at the session's title, undo and redo lists, passwords and counts. The revert is run both
 * in one call and in its separate steps, with an edit slipped in between to see it refused. Some
 * tests overwrite password fields in the session to force a particular candidate.
 */
#include "engine/revert.hpp"

#include <gtest/gtest.h>

#include "cos/testing/save_oracle.hpp"
#include "crypt/security_handler.hpp"
#include "engine/edit_history.hpp"
#include "engine/testing/session_fixtures.hpp"

namespace ts::engine {
namespace {

using testing::open_in;
using testing::shared;
using testing::text_pages;

DocumentEdit revert_set_title(std::string value) {
    return edits::SetInfo{"Title", std::move(value)};
}

// Two pages encrypted by qpdf: open password "u", owner password "o",
// printing not allowed.
cos::SharedBytes qpdf_protected() {
    return cos::share_bytes(
        cos::testing::qpdf_transform(text_pages(2), "--encrypt u o 256 --print=none --"));
}

// A document without security counts as fully accessible, as it does in the code under test.
bool full_access(const cos::Document& document) {
    return !document.security || crypt::permission_bits(*document.security).full_access;
}

TEST(Revert, GoesBackToTheSavedBytesAndEmptiesTheHistory) {
    Engine engine;
    const DocumentId id = open_in(engine, shared(text_pages(1)));
    ASSERT_TRUE(apply_to_document(engine, id, revert_set_title("one")));
    ASSERT_TRUE(apply_to_document(engine, id, revert_set_title("two")));
    // Undoing the second edit leaves one step in each list, so the checks below show that both
    // undo and redo are emptied.
    ASSERT_TRUE(undo_edit(engine, id));
    Session& session = *find_session(engine, id);
    const std::uint64_t count = session.edit_count;
    ASSERT_TRUE(reload_saved_version(engine, id));
    EXPECT_TRUE(session.undo.empty());
    EXPECT_TRUE(session.redo.empty());
    EXPECT_FALSE(session.dirty);
    // A revert moves the count by exactly one, however many edits it drops.
    EXPECT_EQ(session.edit_count, count + 1);
    EXPECT_EQ(session.structure.inspected.title, std::nullopt);
    EXPECT_EQ(session.file_bytes, session.saved_bytes);
    // Also with nothing to undo.
    ASSERT_TRUE(reload_saved_version(engine, id));
    // Only one document is open, so id 9 finds no session.
    EXPECT_EQ(reload_saved_version(engine, 9).error().message(), "no such document");
}

TEST(Revert, TriesTheSavedPairThenTheCurrentThenTheHistory) {
    Engine engine;
    const DocumentId id = open_in(engine, qpdf_protected(), "p.pdf", "o");
    Session& session = *find_session(engine, id);
    ASSERT_TRUE(apply_to_document(engine, id, revert_set_title("t")));
    // Passwords that no longer fit the saved bytes; only the undo step's do.
    session.saved_protection_passwords = {"x", "x"};
    session.protection_passwords = {"y", "y"};
    // The candidates are now {x, x}, {y, y}, {u, o} and the empty pair. The first two fail on the
    // saved bytes and the third opens them, which shows that the history is searched.
    session.undo.back().previous_protection = {"u", "o"};
    ASSERT_TRUE(reload_saved_version(engine, id));
    EXPECT_EQ(session.protection_passwords, (ProtectionPasswords{"u", "o"}));
    // The session's password becomes the open password of the pair that worked, not the owner
    // password used for loading.
    EXPECT_EQ(session.password, std::optional<std::string>("u"));
    EXPECT_TRUE(full_access(*session.document));

    // The revert above emptied the history, so the pair {u, o} can no longer be found there. The
    // remaining candidates are two wrong pairs and the empty one, and the file needs a password.
    session.saved_protection_passwords = {"x", "x"};
    session.protection_passwords = {"y", "y"};
    const cos::SharedBytes bytes = session.file_bytes;
    const auto refused = reload_saved_version(engine, id);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(),
              "the edited document could not be reopened: the saved file can't be opened");
    // A revert that opened nothing leaves the session as it was, wrong passwords included.
    EXPECT_EQ(session.protection_passwords, (ProtectionPasswords{"y", "y"}));
    EXPECT_EQ(session.file_bytes, bytes);
}

// The revert in its steps, with the session read meanwhile: the session
// changes only when the copy's result is put in, and not at all when it
// was edited since the copy was taken.
TEST(Revert, InStepsChangesTheSessionOnlyWhenFinishedOverTheSameState) {
    Engine engine;
    const DocumentId id = open_in(engine, shared(text_pages(1)));
    ASSERT_TRUE(apply_to_document(engine, id, revert_set_title("one")));
    Session& session = *find_session(engine, id);
    auto revert = prepare_revert(engine, id);
    ASSERT_TRUE(revert);
    run_revert(*revert, SignatureRecheck::InCall);
    // After the run the session still shows the edited title; the reverted state exists only in
    // the copy until it is finished.
    EXPECT_EQ(session.structure.inspected.title, std::optional<std::string>("one"));
    EXPECT_EQ(session.undo.size(), 1u) << "the run works on its copy";
    ASSERT_TRUE(finish_revert(engine, *revert));
    EXPECT_EQ(revert->copy.undo.size(), 1u) << "what the session had, to be freed";
    EXPECT_EQ(session.structure.inspected.title, std::nullopt);
    EXPECT_TRUE(session.undo.empty());
    EXPECT_FALSE(session.dirty);
    EXPECT_EQ(session.file_bytes, session.saved_bytes);

    ASSERT_TRUE(apply_to_document(engine, id, revert_set_title("two")));
    revert = prepare_revert(engine, id);
    ASSERT_TRUE(revert);
    run_revert(*revert, SignatureRecheck::InCall);
    // This edit moves the count after the copy was taken, so finishing must refuse. Otherwise
    // "three" would be lost.
    ASSERT_TRUE(apply_to_document(engine, id, revert_set_title("three")));
    const auto refused = finish_revert(engine, *revert);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(),
              "the edited document could not be reopened: the document changed while it was "
              "reverted");
    EXPECT_EQ(session.structure.inspected.title, std::optional<std::string>("three"));
    // Both edits made since the first revert, "two" and "three", are still there to undo.
    EXPECT_EQ(session.undo.size(), 2u);
}

TEST(Unlock, OwnerPasswordLiftsRestrictionsAlsoInTheHistory) {
    Engine engine;
    // Opened with the open password, the file keeps its printing restriction, so there is
    // something to lift.
    const DocumentId id = open_in(engine, qpdf_protected(), "p.pdf", "u");
    Session& session = *find_session(engine, id);
    ASSERT_FALSE(full_access(*session.document));
    ASSERT_TRUE(apply_to_document(engine, id, revert_set_title("t")));
    // The undo step holds the document from before the edit, with the same restriction, and so has
    // to be unlocked separately.
    ASSERT_FALSE(full_access(session.undo.back().previous_document));

    const auto wrong = unlock_with_password(engine, id, "x");
    ASSERT_FALSE(wrong.has_value());
    EXPECT_EQ(wrong.error().message(), "the password is incorrect");
    EXPECT_FALSE(full_access(*session.document));

    const std::uint64_t count = session.edit_count;
    ASSERT_TRUE(unlock_with_password(engine, id, "o"));
    EXPECT_TRUE(full_access(*session.document));
    EXPECT_EQ(session.protection_passwords.permissions, std::optional<std::string>("o"));
    EXPECT_EQ(session.undo.back().previous_protection.permissions, std::optional<std::string>("o"));
    // Lifting restrictions is not counted as an edit.
    EXPECT_EQ(session.edit_count, count);
    // Undo puts the step's document in place of the current one; full access afterwards shows that
    // the history was unlocked too.
    ASSERT_TRUE(undo_edit(engine, id));
    EXPECT_TRUE(full_access(*session.document));

    // Nothing to lift: success without a change.
    const DocumentId plain = open_in(engine, shared(text_pages(1)));
    // The password is not checked for an unrestricted document, so a made-up one succeeds and
    // isn't stored.
    ASSERT_TRUE(unlock_with_password(engine, plain, "anything"));
    EXPECT_EQ(find_session(engine, plain)->protection_passwords, (ProtectionPasswords{}));
}

TEST(RecoveryCandidates, ChangedSessionsComeOncePerChange) {
    Engine engine;
    const DocumentId clean = open_in(engine, shared(text_pages(1)), "clean.pdf");
    const DocumentId changed = open_in(engine, shared(text_pages(1)), "changed.pdf");
    // Neither session has been edited, so neither is dirty and the list is empty.
    EXPECT_TRUE(take_recovery_candidates(engine).empty());
    ASSERT_TRUE(apply_to_document(engine, changed, revert_set_title("t")));
    const std::vector<RecoveryCandidate> first = take_recovery_candidates(engine);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].id, changed);
    EXPECT_EQ(first[0].file_name, "changed.pdf");
    EXPECT_EQ(first[0].bytes, find_session(engine, changed)->file_bytes);
    EXPECT_FALSE(first[0].encrypted);
    // The first call noted the edit count, so the session stays out of the list until the next
    // edit moves it.
    EXPECT_TRUE(take_recovery_candidates(engine).empty());
    ASSERT_TRUE(apply_to_document(engine, changed, revert_set_title("u")));
    EXPECT_EQ(take_recovery_candidates(engine).size(), 1u);
    // A session that is passed over keeps its recovery_count untouched.
    EXPECT_EQ(find_session(engine, clean)->recovery_count, 0u);
}

}  // namespace
}  // namespace ts::engine

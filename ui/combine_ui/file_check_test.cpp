// The file check over files made by qpdf: plain, needing the open password,
// refusing to give its pages, encrypted without needing a password, and
// bytes that are no PDF at all.
#include "ui/combine_ui/file_check.hpp"

#include <gtest/gtest.h>

#include "ui/combine_ui/testing/combine_pdfs.hpp"

namespace ts::ui {
namespace {

using testing::lettered_pdf;
using testing::qpdf_made;
using testing::shared_text;

// One file and password with the outcome expected of them. When wrong_password is set, the fields
// after it are not compared, because the check returns an error and no FileCheck.
struct CheckCase {
    const char* what;
    std::string qpdf_options;  // empty: the plain file
    std::optional<std::string> password;
    bool wrong_password = false;
    Protection protection = Protection::Open;
    std::optional<std::string> problem;
    std::vector<std::string> notes;
};

// Runs each case through check_combine_file and compares protection, problem, notes and pages. The
// plain file has two pages and is the source of the encrypted ones, so one page count serves them
// all.
TEST(CombineFileCheck, ReadsProtectionPagesAndNotes) {
    const std::string plain = lettered_pdf('A', 2);
    // In qpdf's syntax u is the password for opening, o the owner password that lifts
    // restrictions, and 256 the key length in bits.
    const std::string locked = "--encrypt u o 256 --";
    // The modify and assemble flags are what set this file apart from encrypted_open: with them
    // the check ends in NeedsPermissionsPassword, without them only in a note.
    const std::string refusing = "--encrypt \"\" o 256 --modify=none --assemble=n --";
    const std::string encrypted_open = "--encrypt \"\" o 256 --";
    const std::string permissions_problem =
        "Opened, but its security settings don't allow combining. Enter the permissions password.";
    const std::vector<CheckCase> cases = {
        {"plain", "", std::nullopt, false, Protection::Open, std::nullopt, {}},
        {"open password, none given",
         locked,
         std::nullopt,
         false,
         Protection::NeedsPassword,
         "Password-protected",
         {}},
        {"open password, wrong one", locked, "nope", true, Protection::Open, std::nullopt, {}},
        {"open password, user one",
         locked,
         "u",
         false,
         Protection::Open,
         std::nullopt,
         {"Unlocked: the combined file won't be password-protected"}},
        {"open password, owner one",
         locked,
         "o",
         false,
         Protection::Open,
         std::nullopt,
         {"Unlocked: the combined file won't be password-protected"}},
        {"copying refused, no password",
         refusing,
         std::nullopt,
         false,
         Protection::NeedsPermissionsPassword,
         "Its security settings don't allow copying pages",
         {}},
        {"copying refused, owner password",
         refusing,
         "o",
         false,
         Protection::Open,
         std::nullopt,
         {"Unlocked: the combined file won't be password-protected"}},
        {"copying refused, wrong password",
         refusing,
         "nope",
         true,
         Protection::Open,
         std::nullopt,
         {}},
        {"encrypted, no password needed",
         encrypted_open,
         std::nullopt,
         false,
         Protection::Open,
         std::nullopt,
         {"Protected: the combined file won't keep its security settings"}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = c.qpdf_options.empty() ? plain : qpdf_made(plain, c.qpdf_options);
        // An empty result means qpdf produced nothing, which would otherwise show up as a
        // misleading failure of the check itself.
        ASSERT_FALSE(file.empty()) << "qpdf made the file";
        const auto check = check_combine_file(shared_text(file), c.password);
        if (c.wrong_password) {
            // Has to hold before error() is read, since an expected that carries a value has no
            // error. A failed ASSERT leaves the whole test, so later cases don't run.
            ASSERT_FALSE(check);
            EXPECT_TRUE(std::holds_alternative<WrongPassword>(check.error()));
            continue;
        }
        ASSERT_TRUE(check);
        EXPECT_EQ(check->protection, c.protection);
        EXPECT_EQ(check->problem, c.problem);
        EXPECT_EQ(check->notes, c.notes);
        // A file that needs its open password shows no pages until unlocked.
        const bool readable = c.protection != Protection::NeedsPassword;
        EXPECT_EQ(check->page_count, readable ? 2u : 0u);
        // The pointer must be set in every successful check, even for the locked file.
        ASSERT_TRUE(check->page_sizes);
        // Sizes come only from the inspection, so an empty list is accepted. Where there are
        // sizes, there must be one per page, 300 by 200.
        if (!check->page_sizes->empty()) {
            EXPECT_EQ(check->page_sizes->size(), 2u);
            EXPECT_EQ(check->page_sizes->front(), std::make_pair(300.0f, 200.0f));
        }
    }
}

// One file with both passwords and restrictions: the user password opens it yet leaves it refused,
// while the owner password clears the problem.
TEST(CombineFileCheck, OpensWithThePermissionsPasswordOnlyWhenTheUserOneRefusesCopying) {
    const std::string file =
        qpdf_made(lettered_pdf('A', 1), "--encrypt u o 256 --modify=none --assemble=n --");
    ASSERT_FALSE(file.empty());
    const auto with_user = check_combine_file(shared_text(file), "u");
    ASSERT_TRUE(with_user);
    EXPECT_EQ(with_user->protection, Protection::NeedsPermissionsPassword);
    // Giving a password selects this longer text; the same refusal without one reads "Its security
    // settings don't allow copying pages".
    EXPECT_EQ(with_user->problem,
              "Opened, but its security settings don't allow combining. Enter "
              "the permissions password.");
    const auto with_owner = check_combine_file(shared_text(file), "o");
    ASSERT_TRUE(with_owner);
    EXPECT_EQ(with_owner->protection, Protection::Open);
    EXPECT_FALSE(with_owner->problem);
}

TEST(CombineFileCheck, BytesThatAreNoPdfAreUnreadableWithTheEnginesText) {
    const auto check = check_combine_file(shared_text("just some words, no PDF"), std::nullopt);
    ASSERT_FALSE(check);
    // get_if yields null when the error holds another alternative, so the next assertion also
    // proves the kind of failure.
    const auto* unreadable = std::get_if<Unreadable>(&check.error());
    ASSERT_TRUE(unreadable);
    EXPECT_FALSE(unreadable->text.empty());
    // Feeds the engine's text back in to follow it into the stored problem. Page count and
    // protection keep their defaults there, as unreadable_check sets neither.
    const FileCheck stored = unreadable_check(unreadable->text);
    EXPECT_EQ(stored.problem, "Can't be read: " + unreadable->text);
    EXPECT_EQ(stored.page_count, 0u);
    EXPECT_EQ(stored.protection, Protection::Open);
}

TEST(CombineFileCheck, StoringACheckRenewsTheEntry) {
    CombineEntry entry;
    entry.source_note = "Includes unsaved changes";
    // Filled beforehand so that the reset done by apply_file_check can be observed.
    entry.selection_cache.emplace("1", PagesTaken{1, 0});
    FileCheck check;
    check.notes = {"Protected: the combined file won't keep its security settings"};
    check.page_count = 4;
    // The check is passed by value, so the moves inside apply_file_check empty a copy and
    // check.notes can be compared and used again below.
    apply_file_check(entry, check, std::nullopt);
    const std::uint64_t first = entry.revision;
    EXPECT_EQ(entry.notes, (std::vector<std::string>{"Includes unsaved changes", check.notes[0]}));
    EXPECT_EQ(entry.page_count, 4u);
    EXPECT_FALSE(entry.selection_cache);
    apply_file_check(entry, check, "secret");
    EXPECT_NE(entry.revision, first);
    EXPECT_EQ(entry.password, "secret");
    // One source note and one check note. Without the clearing, the second call would leave four.
    EXPECT_EQ(entry.notes.size(), 2u) << "old notes are replaced, not added to";
}

}  // namespace
}  // namespace ts::ui

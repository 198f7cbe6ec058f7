// Saving over real files: Revert, and a save whose file was rewritten on
// disk meanwhile, answered with Cancel, "Save anyway" and "Save as…".
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "cos/open.hpp"
#include "engine/deferred_views.hpp"
#include "engine/document_edit.hpp"
#include "engine/save_session.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_identity.hpp"
#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/testing/finished_reloads.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "xfa/testing/dynamic_forms.hpp"

namespace ts::ui {
namespace {

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparisons need. A
// file that cannot be opened gives an empty string.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The page dictionaries as qpdf writes them out, uncompressed.
std::string qpdf_pages(const std::string& path) {
    // With object streams disabled, entries such as "/Rotate 90" stand as plain text that find()
    // can see. If the pipe cannot be opened the result is empty, so a check that something is
    // absent should be paired with one that something is present.
    std::string out;
    FILE* pipe = popen(("qpdf --qdf --object-streams=disable '" + path + "' -").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Every test here starts with the question already on screen: the tab holds an unsaved turn of its
// first page, the file at `path` is someone else's, and a save is waiting for the answer.
class ChangedOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        path = testing::write_pdf(folder.path() / "doc.pdf", 2);
        // Opened before the file is replaced, so the document knows the two-page file and the
        // later save can notice the difference.
        open_paths(area_scope(app), path);
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        // This turn is the trace of our version: "/Rotate 90" in a file means ours was written,
        // while "/Count 3" would mean theirs.
        ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
        // Someone else writes the file: another size, so its stamp differs
        // whatever the clock's resolution.
        theirs = read_all(testing::write_pdf(folder.path() / "theirs.pdf", 3));
        testing::write_file(path, theirs);
        // The save returns false because it has written nothing yet. The callback is held back
        // with it, and `saved_calls` shows whether and how often it runs.
        EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false,
                                      [this](const AreaScope&) { ++saved_calls; }));
        ASSERT_TRUE(app.requests.pending_save);
        ASSERT_EQ(app.requests.dialog, (DialogKind{Dialog::OverwriteChanged, 0}));
    }
    // Plays one frame of the open dialog: `fill` sets the flags a button would set, then the
    // outcome is applied. It is a plain function pointer, so the lambdas cannot capture and get
    // the App passed in. With `close_test` and an empty `fill` it stands for Escape. A dialog must
    // be open, as the optional is dereferenced.
    void answer(void (*fill)(App&, DialogOutcome&), bool close_test = false) {
        DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
        fill(app, outcome);
        apply_dialog_outcome(app, outcome, close_test);
    }
    // Declared before the App, so it is destroyed after it.
    TestFolder folder;
    App app = default_app();
    std::string path;
    std::string theirs;
    int saved_calls = 0;
};

TEST_F(ChangedOnDisk, CancelAndEscapeLeaveTheirFileAlone) {
    // Closing with neither save flag set is what Cancel amounts to.
    answer([](App&, DialogOutcome& o) { o.close_requested = true; });
    EXPECT_FALSE(app.requests.pending_save);
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_EQ(read_all(path), theirs);
    EXPECT_EQ(saved_calls, 0);

    // Cancelling does not accept their file as the known one, so a second save meets the same
    // difference and asks again.
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false,
                                  [this](const AreaScope&) { ++saved_calls; }));
    ASSERT_TRUE(app.requests.pending_save) << "it asks again";
    // Nothing is filled in here. The close flag alone must have the same effect as Cancel.
    answer([](App&, DialogOutcome&) {}, true);
    EXPECT_FALSE(app.requests.pending_save);
    EXPECT_EQ(read_all(path), theirs);
    EXPECT_EQ(saved_calls, 0);
}

TEST_F(ChangedOnDisk, SaveAnywayWritesOursAndRunsWhatWaited) {
    answer([](App& app, DialogOutcome& o) {
        // A button sets two things: the choice itself and the request to close the dialog.
        app.files.confirmation.save_over = o.close_requested = true;
    });
    EXPECT_FALSE(app.requests.pending_save);
    EXPECT_FALSE(app.requests.dialog);
    // Exactly once: the callback handed over in SetUp outlived the question and ran after the
    // write.
    EXPECT_EQ(saved_calls, 1);
    EXPECT_EQ(app.notice.notice, "Saved doc.pdf");
    const std::string pages = qpdf_pages(path);
    EXPECT_NE(pages.find("/Rotate 90"), std::string::npos) << pages;
    EXPECT_EQ(pages.find("/Count 3"), std::string::npos) << "their three pages are gone";
    // The saved file is now the one the document knows: no question.
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{1}, 90}));
    // True means the file was written within this call, unlike the save in SetUp, which had to
    // wait for an answer.
    EXPECT_TRUE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    EXPECT_FALSE(app.requests.pending_save);
}

TEST_F(ChangedOnDisk, SaveAsWritesOnlyTheChosenPath) {
    const std::string chosen = (folder.path() / "elsewhere.pdf").string();
    // Takes the place of the user's pick in the file dialog, so it must be set before the answer
    // asks for one.
    app.transfers.preset_file_answer = std::vector<std::string>{chosen};
    answer([](App& app, DialogOutcome& o) {
        app.files.confirmation.save_as = o.close_requested = true;
    });
    // The save no longer waits for the question, but nothing is written yet either. What waited
    // goes along with the file pick and runs when the pick is handled below.
    EXPECT_FALSE(app.requests.pending_save);
    EXPECT_FALSE(app.requests.dialog);
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_EQ(saved_calls, 1);
    EXPECT_EQ(read_all(path), theirs);
    const std::string pages = qpdf_pages(chosen);
    EXPECT_NE(pages.find("/Rotate 90"), std::string::npos) << pages;
    EXPECT_EQ(tab_session(app.documents, 0)->file_path, chosen)
        << "the tab continues from the new file";
}

TEST_F(ChangedOnDisk, SaveAsWithAnotherFileDialogOpenForgetsWhatWaited) {
    // Pretends that another file dialog is on screen, so Save as cannot open its own.
    app.transfers.file_lists->file_dialog_open = true;
    answer([](App& app, DialogOutcome& o) {
        app.files.confirmation.save_as = o.close_requested = true;
    });
    EXPECT_EQ(app.notice.notice, "Another file dialog is still open. Finish with it first.");
    EXPECT_FALSE(app.requests.pending_save);
    // With the other dialog gone, handling the picks once more shows that no pick was left queued
    // to run the callback later.
    app.transfers.file_lists->file_dialog_open = false;
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_EQ(saved_calls, 0);
    EXPECT_EQ(read_all(path), theirs);
}

TEST_F(ChangedOnDisk, ACancelledSaveAsPickDropsWhatWaited) {
    // An empty list is an answer without a file, that is, a cancelled pick. It differs from having
    // no preset answer at all.
    app.transfers.preset_file_answer = std::vector<std::string>{};
    answer([](App& app, DialogOutcome& o) {
        app.files.confirmation.save_as = o.close_requested = true;
    });
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_EQ(saved_calls, 0);
    EXPECT_EQ(read_all(path), theirs);
}

TEST_F(ChangedOnDisk, EscapeWhileClosingKeepsTheDocumentOpenAndUnsaved) {
    // Clears the question left by SetUp, so that the save below is the one started by closing the
    // tab. The edit and their file stay in place.
    app.requests.pending_save.reset();
    app.requests.dialog.reset();
    FakeShell shell;
    request_close_tab(area_scope(app), 0);
    ASSERT_TRUE(app.requests.pending_close);
    // Finishing a close needs a shell context, which exists only within a frame, so the fake shell
    // supplies one.
    shell.frame([&](ShellContext& context) {
        finish_pending_close(app.files.saves, area_scope(app), context, 1, collect_session(app));
    });
    ASSERT_TRUE(app.requests.pending_save) << "the save asks first";
    answer([](App&, DialogOutcome&) {}, true);
    EXPECT_FALSE(app.requests.pending_save);
    // Escape has to drop the close along with the save. If the close stayed pending, a later frame
    // could take it up again although the user had backed out.
    EXPECT_FALSE(app.requests.pending_close);
    ASSERT_EQ(app.documents.tabs.size(), 1u) << "the close waited for the save";
    EXPECT_TRUE(tab_has_unsaved_changes(app.documents, 0));
    EXPECT_EQ(read_all(path), theirs);
}

TEST_F(ChangedOnDisk, SaveAnywayWhileClosingClosesTheTab) {
    app.requests.pending_save.reset();
    app.requests.dialog.reset();
    FakeShell shell;
    request_close_tab(area_scope(app), 0);
    shell.frame([&](ShellContext& context) {
        finish_pending_close(app.files.saves, area_scope(app), context, 1, collect_session(app));
    });
    ASSERT_TRUE(app.requests.pending_save);
    answer([](App& app, DialogOutcome& o) {
        app.files.confirmation.save_over = o.close_requested = true;
    });
    // The answer alone is enough: the close was waiting for the save and goes through once the
    // file is written, without another close request.
    EXPECT_TRUE(app.documents.tabs.empty()) << "saved, then closed";
    EXPECT_NE(qpdf_pages(path).find("/Rotate 90"), std::string::npos);
}

TEST(Revert, GivesTheSavedVersionBack) {
    TestFolder folder;
    const std::string path = testing::write_pdf(folder.path() / "doc.pdf", 2);
    // Kept as bytes so that the end of the test can compare the whole file and not just the page
    // angles.
    const std::string original = read_all(path);
    App app = default_app();
    open_paths(area_scope(app), path);
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0, 1}, 90}));
    app.requests.dialog = DialogKind{Dialog::Revert, 0};
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    // The confirmation flag says what was chosen, and the outcome only closes the dialog. Both are
    // needed for the revert to run.
    app.files.confirmation.revert = outcome.close_requested = true;
    apply_dialog_outcome(app, outcome, false);
    EXPECT_FALSE(app.requests.dialog);
    // The revert reads the document again as a reload that may still be running when the answer
    // returns, so it is brought to its end before anything is checked.
    testing::finish_reloads(app);
    EXPECT_EQ(app.notice.notice, "Reverted to the last saved version");
    const engine::Session* session = tab_session(app.documents, 0);
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(session->dirty);
    EXPECT_TRUE(session->undo.empty()) << "the history starts afresh";
    // An incremental save appends changes after the existing bytes. Getting exactly the original
    // back therefore shows that no part of the turn is left in the document.
    const auto bytes =
        engine::save_incremental(app.documents.engine, app.documents.tabs[0].document_id);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string((*bytes)->begin(), (*bytes)->end()), original);
}

// A signed dynamic XFA form shows its own layout: a save of the unedited
// form writes the signed file as it was, and a save after an edit asks
// first, since the laid-out pages then replace the signed ones.
TEST(SignedXfaFormSave, AnEditedSaveAsksAndAnUneditedOneKeepsTheSignedFile) {
    const std::string pdf = xfa::testing::dynamic_form_pdf();
    auto unsigned_document =
        cos::load_document(cos::share_bytes(cos::Bytes(pdf.begin(), pdf.end())),
                           cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    ASSERT_TRUE(unsigned_document);
    sign::SignOptions options;
    options.date = "D:20260101000000Z";
    options.rect = std::array<double, 4>{20, 20, 110, 60};
    auto signed_bytes =
        sign::sign_pdf(*unsigned_document, sign::testing::p256_identity("Form Signer"), options);
    ASSERT_TRUE(signed_bytes);
    // The reference for the whole test: each later state of the file is compared with these bytes.
    const std::string signed_file(signed_bytes->begin(), signed_bytes->end());

    TestFolder folder;
    App app = default_app();
    const std::string path = testing::write_file(folder.path() / "signed-form.pdf", signed_file);
    open_paths(area_scope(app), path);
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    const engine::Session* session = session_of(app.documents, app.documents.tabs[0].document_id);
    // Without a layout of its own the form would be an ordinary signed file, and the question
    // tested below would not arise from it.
    ASSERT_TRUE(session && session->xfa_layout);
    ASSERT_TRUE(engine::read_opening_views(engine::opening_views(*session)));

    // The pages on screen come from the form's layout and differ from the signed ones, yet without
    // an edit the save goes through unasked and must not write that layout.
    EXPECT_TRUE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_EQ(app.notice.notice, "Saved signed-form.pdf");
    EXPECT_EQ(read_all(path), signed_file) << "the unedited form's save keeps the signed file";

    // Only the title changes and no page is touched, which is already enough for the save to ask.
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "Filled in"}));
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    // The file on disk has not changed this time. The same dialog is used with 1 in place of 0,
    // and `signed_layout` on the waiting save records the reason.
    ASSERT_EQ(app.requests.dialog, (DialogKind{Dialog::OverwriteChanged, 1}));
    ASSERT_TRUE(app.requests.pending_save && app.requests.pending_save->signed_layout);
    DialogOutcome cancel = fresh_outcome(*app.requests.dialog);
    cancel.close_requested = true;
    apply_dialog_outcome(app, cancel, false);
    EXPECT_FALSE(app.requests.pending_save);
    EXPECT_EQ(read_all(path), signed_file);

    // Cancel dropped the waiting save but not the edit, so saving again raises the question again.
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    ASSERT_TRUE(app.requests.dialog);
    DialogOutcome anyway = fresh_outcome(*app.requests.dialog);
    app.files.confirmation.save_over = anyway.close_requested = true;
    apply_dialog_outcome(app, anyway, false);
    EXPECT_FALSE(app.requests.dialog);
    const std::string written = read_all(path);
    // Checked first because the comparison below would also pass on an untouched file. The file
    // must have grown for the edit to have been written.
    ASSERT_GT(written.size(), signed_file.size());
    // A signature covers fixed byte ranges of the file. The edit is therefore appended and the
    // signed bytes stay where they were, even when the user chose to save anyway.
    EXPECT_EQ(written.substr(0, signed_file.size()), signed_file)
        << "an update after the signed bytes";
}

}  // namespace
}  // namespace ts::ui

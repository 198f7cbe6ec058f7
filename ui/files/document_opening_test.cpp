// Opening real files by path, at once and through the worker, with the
// password prompt, protected copies made by qpdf and refused inputs.
#include "ui/files/document_opening.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/permission_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/files/linked_pdf.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using testing::active_file_name;
using testing::take_results_until;
using testing::write_pdf;
using testing::write_protected_pdf;

// No window is set on this app, so each open and each password attempt finishes inside the call:
// the test checks for a prompt or a tab straight after open_paths and never takes results from a
// worker.
TEST(OpeningFiles, ProtectedCopies) {
    TestFolder folder;
    struct Case {
        const char* what;
        std::string user;
        std::string owner;
        // Extra options for the writer that makes the protected copy; an empty string leaves the
        // document unrestricted.
        std::string restrictions;
        bool prompts;
    };
    // What decides the prompt is the user password alone. With an empty one the file opens
    // straight away, even when an owner password or restrictions are set, so the last two rows
    // expect a tab and no request.
    const std::vector<Case> cases = {
        {"a user password", "user-secret", "owner-secret", "", true},
        {"only an owner password", "", "owner-secret", "", false},
        {"restricted, without a user password", "", "owner-secret",
         "--extract=n --modify=none --print=none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app = default_app();
        const std::string path =
            write_protected_pdf(folder.path() / "p.pdf", c.user, c.owner, c.restrictions);
        open_paths(area_scope(app), path);
        EXPECT_FALSE(app.notice.notice) << (app.notice.notice ? (*app.notice.notice) : "");
        if (!c.prompts) {
            EXPECT_FALSE(app.requests.password_request);
            EXPECT_EQ(app.documents.tabs.size(), 1u);
            // The checks below assert that a request exists, so a case without a prompt has to
            // leave the loop body here.
            continue;
        }
        ASSERT_TRUE(app.requests.password_request);
        EXPECT_EQ(app.requests.password_request->name, "p.pdf");
        // An empty message marks the first time of asking; a retry carries text, as the check
        // after the wrong password shows.
        EXPECT_EQ(app.requests.password_request->message, std::nullopt);
        EXPECT_TRUE(app.documents.tabs.empty());

        // The wrong attempt ends with a new request already in place, because the retry also runs
        // within this call. Its password field must come back empty, so the rejected text is not
        // offered again.
        submit_password_prompt(area_scope(app), "wrong");
        ASSERT_TRUE(app.requests.password_request) << "a wrong password asks again";
        EXPECT_EQ(app.requests.password_request->message, "Incorrect password. Try again.");
        EXPECT_EQ(app.requests.password_request->password, "");

        submit_password_prompt(area_scope(app), c.user);
        EXPECT_FALSE(app.requests.password_request);
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        EXPECT_EQ(active_file_name(app), "p.pdf");
        const engine::Session* session = tab_session(app.documents, 0);
        ASSERT_TRUE(session);
        // The path has to survive the prompt and its retry, so that the session still knows its
        // file once the right password is given.
        EXPECT_EQ(session->file_path, path);
        EXPECT_EQ(app.documents.tabs[0].view.page_count, 1u);
    }
}

TEST(OpeningFiles, CancelDropsThePrompt) {
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app), write_protected_pdf(folder.path() / "p.pdf", "u", "o"));
    ASSERT_TRUE(app.requests.password_request);
    // An absent password means Cancel, which differs from submitting an empty string. It ends
    // quietly: no tab, no notice and no further prompt.
    submit_password_prompt(area_scope(app), std::nullopt);
    EXPECT_FALSE(app.requests.password_request);
    EXPECT_TRUE(app.documents.tabs.empty());
    EXPECT_FALSE(app.notice.notice);
}

// `tessolan locked.pdf plain.pdf`: the plain file's tab leaves the prompt of
// the locked one alone.
TEST(OpeningFiles, APromptWaitsWhileAPlainFileOpens) {
    TestFolder folder;
    App app = default_app();
    // The prompt stays open from here to the submit below. Opening the plain file must neither
    // replace this request nor wait for it.
    open_paths(area_scope(app), write_protected_pdf(folder.path() / "locked.pdf", "u", "o"));
    open_paths(area_scope(app), write_pdf(folder.path() / "plain.pdf"));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_EQ(active_file_name(app), "plain.pdf");
    ASSERT_TRUE(app.requests.password_request) << "the locked file's prompt is still there";
    EXPECT_EQ(app.requests.password_request->name, "locked.pdf");

    submit_password_prompt(area_scope(app), "u");
    // Tabs are added as documents finish opening, not in the order they were asked for: the plain
    // file took the first place, and the unlocked one joins after it and becomes active.
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(active_file_name(app), "locked.pdf");
}

TEST(OpeningFiles, TwoProtectedFilesPromptInTurn) {
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app), write_protected_pdf(folder.path() / "first.pdf", "one", "o"));
    // A second prompt cannot be shown over the first, so this file stays in pending_opens along
    // with its command, even though the app has no window.
    open_paths(area_scope(app), write_protected_pdf(folder.path() / "second.pdf", "two", "o"),
               "view.layout.two_up");
    ASSERT_TRUE(app.requests.password_request);
    EXPECT_EQ(app.requests.password_request->name, "first.pdf");
    ASSERT_EQ(app.opening.pending_opens.size(), 1u) << "the second waits behind the first prompt";
    EXPECT_EQ(app.opening.pending_opens[0].path, (folder.path() / "second.pdf").string());

    // Its answer waits while the first prompt is open.
    ASSERT_TRUE(app.opening.pending_opens[0].reply.wait_for(std::chrono::seconds(60)) ==
                std::future_status::ready);
    // The reply was waited for first, so that an unchanged queue proves the answer is being held
    // back and not merely late. Waiting on a future does not consume its result, which is still
    // there for the later take.
    take_open_results(area_scope(app));
    EXPECT_EQ(app.requests.password_request->name, "first.pdf");
    EXPECT_EQ(app.opening.pending_opens.size(), 1u);

    submit_password_prompt(area_scope(app), "one");
    // Answering the first prompt frees the way for the held answer, which turns into the next
    // request. The name check that follows rules out the first prompt having simply stayed open.
    ASSERT_TRUE(take_results_until(app, [&] { return app.requests.password_request.has_value(); }));
    EXPECT_EQ(app.requests.password_request->name, "second.pdf");
    EXPECT_EQ(app.requests.password_request->message, std::nullopt);
    submit_password_prompt(area_scope(app), "two");
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(active_file_name(app), "second.pdf");
    EXPECT_TRUE(app.documents.tabs[1].view.two_up) << "its after-open command waited with it";
    // The command belongs to the second file, so the first tab must keep its layout although it
    // opened while that command was waiting.
    EXPECT_FALSE(app.documents.tabs[0].view.two_up);
}

TEST(OpeningFiles, AFileAlreadyShownActivatesItsTab) {
    TestFolder folder;
    App app = default_app();
    const std::string a = write_pdf(folder.path() / "a.pdf");
    open_paths(area_scope(app), a);
    open_paths(area_scope(app), write_pdf(folder.path() / "b.pdf"));
    ASSERT_EQ(app.documents.active_tab, 1u);
    // The added "." makes the text of the path differ from the one opened before, while the file
    // is the same. A comparison of plain strings would miss the match and add a third tab.
    open_paths(area_scope(app), (folder.path() / "." / "a.pdf").string());
    EXPECT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(app.documents.active_tab, 0u);
}

TEST(OpeningFiles, RefusedInputsEndInOneNotice) {
    TestFolder folder;
    const auto dir = folder.path();
    // The name says PDF but the content does not, so reading succeeds and the failure comes from
    // opening. That is why its notice says "open" where the missing file's says "read".
    const std::string text = testing::write_file(dir / "notes.pdf", "just some words\n");
    const std::string fifo = (dir / "pipe.pdf").string();
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    // The file has to be refused without such a wait, or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (dir / "huge.pdf").string();
    write_pdf(huge);
    // Grows a valid PDF to 134217729 bytes, one more than 128 MiB, so that its size is the reason
    // for the refusal and not its beginning.
    std::filesystem::resize_file(huge, (std::uintmax_t{128} << 20) + 1);
    struct Case {
        std::string path;
        // Just the start is compared, since the rest can be an error text that depends on the
        // system.
        std::string notice_start;
    };
    const std::vector<Case> cases = {
        {(dir / "missing.pdf").string(), "Couldn't read missing.pdf: "},
        {text, "Couldn't open notes.pdf: the file is not a readable PDF"},
        // A damaged picture is converted and refused by its reader.
        {testing::write_file(dir / "photo.png", "\x89PNG\r\n\x1A\n rest"),
         "Couldn't open photo.png: photo.png: "},
        {huge, "Couldn't read huge.pdf: "},
        {fifo, "Couldn't read pipe.pdf: "},
        {dir.string(), "Couldn't read "},
        {"//server/share/a.pdf", "Couldn't read a.pdf: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new app for each case, so that a notice or tab left by an earlier one cannot satisfy
        // or spoil the checks.
        App app = default_app();
        open_paths(area_scope(app), c.path);
        ASSERT_TRUE(app.notice.notice);
        // A reverse search limited to position 0 returns 0 exactly when the notice begins with the
        // text. The size check after it makes sure that something follows, so a notice cannot end
        // at the colon without a reason.
        EXPECT_EQ((*app.notice.notice).rfind(c.notice_start, 0), 0u) << (*app.notice.notice);
        EXPECT_GT((*app.notice.notice).size(), c.notice_start.size());
        EXPECT_TRUE(app.documents.tabs.empty());
        // A refused file must not leave a session in the engine that no tab refers to.
        EXPECT_TRUE(app.documents.engine.sessions.empty());
        EXPECT_FALSE(app.requests.password_request);
        EXPECT_FALSE(app.documents.active_tab);
    }
}

// With a window, files go through the worker and arrive in a later frame.
struct QueuedOpening : ::testing::Test {
    // Declared before the app so that it is destroyed after it: members go in reverse order, and
    // the app is given this shell's context.
    FakeShell shell;
    App app = default_app();
    TestFolder folder;
    // Setting the context is what sends opens to the worker; without it they would finish inside
    // open_paths, as in the tests above. The call needs a context that is already owned by a
    // shared pointer.
    void SetUp() override { app.gui_context = shell.context().shared_from_this(); }
};

TEST_F(QueuedOpening, ResultsWaitBehindADialogThenArriveInOrder) {
    open_paths(area_scope(app), write_pdf(folder.path() / "a.pdf"));
    open_paths(area_scope(app), write_pdf(folder.path() / "b.pdf", 3));
    // The first request for this path has not been taken yet, so there is no tab to activate. The
    // duplicate has to be recognised in the queue instead, which leaves two entries for three
    // calls.
    open_paths(area_scope(app), (folder.path() / "a.pdf").string());
    ASSERT_EQ(app.opening.pending_opens.size(), 2u) << "a file waiting to open is queued once";
    EXPECT_TRUE(app.documents.tabs.empty());

    // Any open dialog will do, as its kind plays no part here. Both replies are waited for next,
    // so the dialog is the one thing left that can hold the results back.
    app.requests.dialog = DialogKind{};
    for (PendingOpen& pending : app.opening.pending_opens)
        ASSERT_EQ(pending.reply.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    take_open_results(area_scope(app));
    EXPECT_TRUE(app.documents.tabs.empty()) << "no tab while a dialog is open";
    EXPECT_EQ(app.opening.pending_opens.size(), 2u);

    app.requests.dialog.reset();
    // One call applies both answers, in the order the files were asked for, whichever the worker
    // finished first. The last one added ends up active.
    take_open_results(area_scope(app));
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(tab_session(app.documents, 0)->file_name, "a.pdf");
    EXPECT_EQ(tab_session(app.documents, 1)->file_name, "b.pdf");
    EXPECT_EQ(app.documents.tabs[1].view.page_count, 3u);
    EXPECT_EQ(app.documents.active_tab, 1u);
    EXPECT_TRUE(app.opening.pending_opens.empty());
    // The worker asks for the frame just after its answer is ready.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The reply can be seen as ready a moment before the worker asks for a repaint, so checking at
    // once could fail by chance. The deadline bounds the wait, and the check after the loop then
    // reports a request that never came.
    while (shell.context().repaint_requests() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_GT(shell.context().repaint_requests(), 0u) << "each answer asks for a frame";
}

TEST_F(QueuedOpening, APasswordRetryGoesThroughTheWorker) {
    open_paths(area_scope(app), write_protected_pdf(folder.path() / "p.pdf", "u", "o"));
    ASSERT_TRUE(take_results_until(app, [&] { return app.requests.password_request.has_value(); }));
    EXPECT_FALSE(app.notice.notice) << "a protected file gives the prompt, not a notice";
    EXPECT_EQ(app.requests.password_request->message, std::nullopt);

    submit_password_prompt(area_scope(app), "nope");
    // With a worker the retry leaves a gap without any prompt. This also makes the next wait
    // meaningful: a request seen there has to be a new one.
    EXPECT_FALSE(app.requests.password_request) << "the prompt closes while the worker tries";
    ASSERT_TRUE(take_results_until(app, [&] { return app.requests.password_request.has_value(); }));
    EXPECT_EQ(app.requests.password_request->message, "Incorrect password. Try again.");

    submit_password_prompt(area_scope(app), "u");
    ASSERT_TRUE(take_results_until(app, [&] { return !app.documents.tabs.empty(); }));
    EXPECT_EQ(active_file_name(app), "p.pdf");
    EXPECT_EQ(tab_session(app.documents, 0)->file_path, (folder.path() / "p.pdf").string());
}

TEST_F(QueuedOpening, TheAfterOpenCommandRunsOnTheOpenedTab) {
    const std::string path = write_pdf(folder.path() / "a.pdf", 2);
    open_paths(area_scope(app), path, "view.layout.two_up");
    ASSERT_TRUE(take_results_until(app, [&] { return !app.documents.tabs.empty(); }));
    EXPECT_TRUE(app.documents.tabs[0].view.two_up) << "through the worker";

    // This command flips the setting, so the earlier value is remembered and the test expects a
    // change, not a fixed state. No results are taken in between, because the file is already
    // shown and the command runs within the call.
    const bool continuous = app.documents.tabs[0].view.continuous;
    open_paths(area_scope(app), path, "view.continuous");
    EXPECT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_NE(app.documents.tabs[0].view.continuous, continuous)
        << "on the tab that shows the file";

    // A second app without the fixture's context covers the remaining route, where the file opens
    // and the command runs before open_paths returns.
    App at_start = default_app();
    open_paths(area_scope(at_start), write_pdf(folder.path() / "b.pdf", 2), "view.layout.two_up");
    ASSERT_EQ(at_start.documents.tabs.size(), 1u);
    EXPECT_TRUE(at_start.documents.tabs[0].view.two_up) << "opened at once";
}

TEST_F(QueuedOpening, ARecoveredSnapshotOpensUnsavedAndIsRecorded) {
    // A snapshot is found by its key plus ".pdf" in the store's folder: key "k1" reads k1.pdf. The
    // path in the entry names a file that need not exist, as it is recorded on the session and not
    // read.
    write_pdf(folder.path() / "k1.pdf", 2);
    const RecoveryStore store{folder.path()};
    const RecoveryMeta entry{"k1", "Report.pdf", "/gone/Report.pdf", 5, false, std::nullopt};
    recover_document(area_scope(app), store, entry);
    ASSERT_TRUE(take_results_until(app, [&] { return !app.documents.tabs.empty(); }));
    const engine::Session* session = tab_session(app.documents, 0);
    EXPECT_EQ(session->file_name, "Report.pdf");
    EXPECT_EQ(session->file_path, "/gone/Report.pdf") << "it keeps the file it came from";
    EXPECT_TRUE(session->dirty) << "and opens unsaved";
    const DocumentId id = app.documents.tabs[0].document_id;
    // The table maps a document's id to its snapshot key, which ties the open tab to the file in
    // the recovery folder.
    ASSERT_TRUE(app.recovery.keys.contains(id));
    EXPECT_EQ(app.recovery.keys.at(id), "k1");

    close_tab(area_scope(app), 0);
    EXPECT_TRUE(app.recovery.keys.empty()) << "closing discards the snapshot's entry";

    struct Case {
        std::string key;
        std::string notice_start;
    };
    // The first key is a usable name without a file behind it, so the reason comes from reading.
    // The other two are refused for the name itself: "../k1" would lead out of the store's folder,
    // and an empty key names no snapshot.
    const Case failures[] = {
        {"missing", "Couldn't recover Report.pdf: "},
        {"../k1", "Couldn't recover Report.pdf: the snapshot's name is not usable"},
        {"", "Couldn't recover Report.pdf: the snapshot's name is not usable"},
    };
    for (const Case& c : failures) {
        // The wait below ends as soon as a notice exists, so one left by the previous case would
        // end it too early.
        app.notice.notice.reset();
        recover_document(area_scope(app), store,
                         {c.key, "Report.pdf", std::nullopt, 5, false, std::nullopt});
        ASSERT_TRUE(take_results_until(app, [&] { return app.notice.notice.has_value(); }));
        EXPECT_EQ(app.notice.notice->rfind(c.notice_start, 0), 0u) << *app.notice.notice;
        EXPECT_TRUE(app.documents.tabs.empty());
    }
}

TEST_F(QueuedOpening, AProtectedSnapshotKeepsItsEntryThroughThePrompt) {
    write_protected_pdf(folder.path() / "k2.pdf", "u", "o");
    const RecoveryStore store{folder.path()};
    const RecoveryMeta entry{"k2", "Secret.pdf", std::nullopt, 5, true, std::nullopt};
    recover_document(area_scope(app), store, entry);
    ASSERT_TRUE(take_results_until(app, [&] { return app.requests.password_request.has_value(); }));
    // Cancelling puts the entry back among the candidates, unchanged in every compared field, so
    // the Recovery dialog can offer it again.
    submit_password_prompt(area_scope(app), std::nullopt);
    EXPECT_EQ(app.recovery.candidates, std::vector<RecoveryMeta>{entry})
        << "a cancelled prompt leaves the snapshot to recover later";

    // Emptied so that the last check of this test can show that a successful recovery does not put
    // the entry back.
    app.recovery.candidates.clear();
    recover_document(area_scope(app), store, entry);
    ASSERT_TRUE(take_results_until(app, [&] { return app.requests.password_request.has_value(); }));
    // The entry has to pass through two prompts, this failed attempt included, before the opened
    // document is recorded under its key.
    submit_password_prompt(area_scope(app), "wrong");
    ASSERT_TRUE(take_results_until(app, [&] { return app.requests.password_request.has_value(); }));
    submit_password_prompt(area_scope(app), "u");
    ASSERT_TRUE(take_results_until(app, [&] { return !app.documents.tabs.empty(); }));
    ASSERT_TRUE(app.recovery.keys.contains(app.documents.tabs[0].document_id));
    EXPECT_EQ(app.recovery.keys.at(app.documents.tabs[0].document_id), "k2");
    EXPECT_TRUE(app.recovery.candidates.empty());
}

TEST_F(QueuedOpening, ALinkedPdfOpensAtItsDestination) {
    const std::string path = write_pdf(folder.path() / "b.pdf", 5);
    // Pages count from 0, so 3 is the fourth of five. The history then holds page 0, which lets
    // the reader go back from the destination to the start of the document.
    follow_linked_pdf(area_scope(app), path, LinkAction::FilePage{3});
    ASSERT_TRUE(take_results_until(app, [&] { return !app.documents.tabs.empty(); }));
    EXPECT_EQ(app.documents.tabs[0].view.current_page, 3u);
    EXPECT_EQ(app.documents.tabs[0].view.back_history, std::vector<std::uint64_t>{0});
    EXPECT_FALSE(app.notice.notice);

    // The file is already shown, so the destination applies to its tab within the call and no
    // worker result is needed.
    follow_linked_pdf(area_scope(app), path, LinkAction::FilePosition{1, DestFit{}});
    EXPECT_EQ(app.documents.tabs.size(), 1u) << "the tab that shows the file is used";
    EXPECT_EQ(app.documents.tabs[0].view.current_page, 1u);
    EXPECT_EQ(app.documents.tabs[0].view.zoom_mode, ZoomMode::FitPage);

    struct Case {
        const char* file;
        LinkedDestination destination;
        std::string notice;
    };
    // Five pages are numbered 0 to 4, so 5 is the first value out of range and 9 is well past it.
    // A bad destination does not undo the opening: the tab is added, stays on page 0 and a notice
    // explains.
    const Case cases[] = {
        {"c.pdf", LinkAction::FilePage{9},
         "The linked PDF opened, but its page destination was out of range."},
        {"d.pdf", LinkAction::FilePosition{5, DestPage{}},
         "The linked PDF opened, but its page destination was out of range."},
        {"e.pdf", LinkAction::FileNamed{"chapter-2"},
         "The linked PDF opened, but its named destination was not applied."},
    };
    for (const Case& c : cases) {
        app.notice.notice.reset();
        // Tabs from earlier cases stay open, so the wait looks for growth beyond this count
        // instead of a fixed number.
        const std::size_t tabs = app.documents.tabs.size();
        follow_linked_pdf(area_scope(app), write_pdf(folder.path() / c.file, 5), c.destination);
        ASSERT_TRUE(take_results_until(app, [&] { return app.documents.tabs.size() > tabs; }));
        ASSERT_TRUE(app.notice.notice) << c.file;
        EXPECT_EQ(*app.notice.notice, c.notice);
        EXPECT_EQ(app.documents.tabs.back().view.current_page, 0u);
    }

    app.notice.notice.reset();
    const std::size_t tabs = app.documents.tabs.size();
    // A file that cannot be opened is reported in the link's own words, not with the usual
    // "Couldn't open", and adds no tab. The notice was cleared beforehand because the last case
    // left one.
    follow_linked_pdf(area_scope(app), testing::write_file(folder.path() / "notes.txt", "text"),
                      {});
    ASSERT_TRUE(take_results_until(app, [&] { return app.notice.notice.has_value(); }));
    EXPECT_EQ(app.notice.notice->rfind("Couldn't follow linked PDF: ", 0), 0u)
        << *app.notice.notice;
    EXPECT_EQ(app.documents.tabs.size(), tabs);
}

}  // namespace
}  // namespace ts::ui

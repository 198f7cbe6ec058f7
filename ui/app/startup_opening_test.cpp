// The files named at start open on the worker after the window is up, the
// launch options follow them, and a progress notice shows while they open.
#include "ui/app/startup_opening.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/app/create_app.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/app/launch_options.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/recovery_prompt.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/recovery/recovery_store.hpp"
#include "ui/settings/saved_records.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/testing/environment_variable.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using testing::active_file_name;
using testing::write_pdf;
using testing::write_protected_pdf;

// The start-up step over the App, as the per-frame logic runs it.
void continue_startup(App& app) {
    // One call is one frame's step; it doesn't take the worker's answers, so tests that need those
    // go through frames_until.
    continue_startup_opening(
        app.startup_opening, app.opening, area_scope(app),
        [&app](const LaunchOption& option) {
            apply_startup_option(area_scope(app), launch_option_records(app), option);
        });
}

// Frames as the per-frame logic runs them, until the condition holds.
template <typename Condition>
bool frames_until(App& app, Condition done) {
    // The step has to run between the results: without it, answered jobs would never leave
    // `opening`, files waiting for room would never be submitted and the options would never
    // apply.
    return testing::take_results_until(app, done, continue_startup);
}

// GoogleTest builds a fresh fixture for each test, so no files or shell state carry over. Each App
// is a local of the test body and is gone before the shell and the folder are.
struct StartupOpeningTest : ::testing::Test {
    FakeShell shell;
    TestFolder folder;
};

TEST_F(StartupOpeningTest, CreatingTheAppOpensNothingBeforeTheFirstFrame) {
    StartupRequest request;
    // A real, readable PDF, so that opening it too early would show up as a tab or a pending open.
    request.files = {write_pdf(folder.path() / "a.pdf", 3)};
    request.launch_options = {{"page", "2"}};
    CreationContext context{shell.context().shared_from_this(), nullptr, false, "fake", nullptr};
    const auto app = create_app(context, request).value();
    EXPECT_TRUE(app->documents.tabs.empty()) << "the window must not wait for the file";
    EXPECT_TRUE(app->opening.pending_opens.empty());
    // The request is only recorded at this point: its files and options sit unchanged in the
    // record until the first step.
    ASSERT_TRUE(app->startup_opening);
    EXPECT_TRUE(app->startup_opening->reopen_session);
    EXPECT_EQ(app->startup_opening->files, request.files);
    EXPECT_EQ(app->startup_opening->options.size(), 1u);
}

// The recovery prompt comes first: the dialogs that the command line asks
// for show once it is answered.
TEST_F(StartupOpeningTest, TheRecoveryPromptComesBeforeTheDialogsAskedForAtStart) {
    const std::filesystem::path profile = folder.path() / "profile";
    // The profile folder of the Apps made while it lives.
    const EnvironmentVariable profile_folder("TESSOLAN_LOCAL_PROFILE_DIR", profile.string());
    const std::string image = (folder.path() / "a.png").string();
    std::ofstream(image) << "an image";
    struct Case {
        const char* what;
        bool create_images;
        std::vector<LaunchOption> options;
        std::optional<Dialog> then;
    };
    // The last case asks for no dialog, which shows that options wait for the prompt even when
    // they would put nothing in its place.
    const Case cases[] = {
        {"--create-images", true, {}, Dialog::CreateImages},
        {"--dialog preferences", false, {{"dialog", "preferences"}}, Dialog::Preferences},
        {"--dialog none", false, {{"dialog", "none"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for each case, because each case ends by discarding it and the next needs
        // a prompt of its own.
        ASSERT_TRUE(write_recovery_snapshot(RecoveryStore{profile / "Recovery"},
                                            {"1-1-1", "D.pdf", {}, 9, false, {}},
                                            testing::pdf_bytes()));
        StartupRequest request;
        request.create_images = c.create_images;
        if (c.create_images) request.files = {image};
        request.launch_options = c.options;
        CreationContext context{shell.context().shared_from_this(), nullptr, false, "fake",
                                nullptr};
        const auto app = create_app(context, request).value();
        continue_startup(*app);
        // The prompt must still be there after a full step: had the options been applied, their
        // dialog would have replaced it.
        ASSERT_TRUE(app->requests.dialog);
        EXPECT_EQ(app->requests.dialog->kind, Dialog::Recovery);
        ASSERT_TRUE(app->startup_opening) << "waits for the answer";

        // As the prompt's frame does: the box closes, then the choice applies.
        app->requests.dialog.reset();
        apply_recovery_choice(app->recovery, area_scope(*app), RecoveryChoice::Discard);
        // No prompt is open now, so this one step clears the record and then shows what the
        // command line asked for.
        continue_startup(*app);
        EXPECT_FALSE(app->startup_opening);
        if (c.then) {
            ASSERT_TRUE(app->requests.dialog);
            EXPECT_EQ(app->requests.dialog->kind, *c.then);
        } else {
            EXPECT_FALSE(app->requests.dialog);
        }
    }
}

TEST_F(StartupOpeningTest, FilesOpenOnTheWorkerAndTheOptionsActOnTheLastOne) {
    App app = default_app();
    // With a shell context the files go to the worker; without one, list_files would open them on
    // the spot and the checks on pending opens would fail.
    app.gui_context = shell.context().shared_from_this();
    // Page 4 exists only in b.pdf, as a.pdf has two pages, so the option can take effect only on
    // the last file.
    defer_startup_opening(
        app.startup_opening,
        {write_pdf(folder.path() / "a.pdf", 2), write_pdf(folder.path() / "b.pdf", 5)},
        {{"page", "4"}, {"zoom", "150"}}, true);
    continue_startup(app);
    // This doesn't depend on the worker's speed: a finished job stays in pending_opens until its
    // result is taken, and continue_startup takes none.
    EXPECT_EQ(app.opening.pending_opens.size(), 2u) << "both go to the worker";
    EXPECT_TRUE(app.documents.tabs.empty());
    ASSERT_TRUE(app.startup_opening) << "the options wait for the documents";

    // The record is cleared in the same call that applies the options, so once this holds they
    // have been applied.
    ASSERT_TRUE(frames_until(app, [&] { return !app.startup_opening; }));
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(active_file_name(app), "b.pdf");
    // Pages count from 1 in the option and from 0 in the view, so page 4 is index 3. Likewise a
    // zoom of 150 percent is the factor 1.5.
    EXPECT_EQ(app.documents.tabs[1].view.current_page, 3u);
    EXPECT_FLOAT_EQ(app.documents.tabs[1].view.zoom, 1.5f);
    EXPECT_EQ(app.documents.tabs[0].view.current_page, 0u) << "the first file is left as it opened";
}

TEST_F(StartupOpeningTest, WithoutFilesTheOptionsApplyInTheFirstFrame) {
    App app = default_app();
    app.gui_context = shell.context().shared_from_this();
    // With nothing to list, both lists are empty at once and a single step gets as far as the
    // options.
    defer_startup_opening(app.startup_opening, {}, {{"theme", "dark"}}, true);
    continue_startup(app);
    EXPECT_FALSE(app.startup_opening);
    // The settings store the dark theme as 2.
    EXPECT_EQ(app.settings.theme, 2);
}

// The last session's documents open on the worker too, before the files
// named at start, each at its page; the one that was active is active again
// unless a named file follows.
TEST_F(StartupOpeningTest, TheLastSessionReopensOnTheWorkerAtItsPages) {
    // The page counts leave room for the saved pages: index 3 is the last page of a.pdf, and index
    // 2 lies inside b.pdf.
    const std::string a = write_pdf(folder.path() / "a.pdf", 4);
    const std::string b = write_pdf(folder.path() / "b.pdf", 5);
    const std::string c = write_pdf(folder.path() / "c.pdf", 2);
    struct Case {
        const char* what;
        std::vector<std::string> named;
        std::vector<std::string> tabs;
        std::string active;
    };
    // A named file is opened after the session and takes the front, so the saved active document
    // wins only in the first case.
    const std::vector<Case> cases = {
        {"no file named", {}, {"a.pdf", "b.pdf"}, "a.pdf"},
        {"a file named", {c}, {"a.pdf", "b.pdf", "c.pdf"}, "c.pdf"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        App app = default_app();
        app.gui_context = shell.context().shared_from_this();
        app.settings.reopen_last_session = true;
        app.documents.last_session.files = {{a, 3}, {b, 2}};
        // The first document is the active one although the second opens after it, so a plain
        // "last opened wins" would fail the first case.
        app.documents.last_session.active = a;
        defer_startup_opening(app.startup_opening, test.named, {}, true);
        continue_startup(app);
        EXPECT_TRUE(app.documents.tabs.empty()) << "nothing opens on the interface thread";
        ASSERT_TRUE(frames_until(app, [&] { return !app.startup_opening; }));
        ASSERT_EQ(app.documents.tabs.size(), test.tabs.size());
        // The tab order must be the session's order, followed by the named file.
        for (std::size_t i = 0; i < test.tabs.size(); ++i)
            EXPECT_EQ(tab_session(app.documents, i)->file_name, test.tabs[i]);
        EXPECT_EQ(app.documents.tabs[0].view.current_page, 3u);
        EXPECT_EQ(app.documents.tabs[1].view.current_page, 2u);
        EXPECT_EQ(active_file_name(app), test.active);
        // The saved list is taken when the files are listed, so it must not linger and be reopened
        // once more.
        EXPECT_TRUE(app.documents.last_session.files.empty());
    }
}

// More files than the worker's queue holds wait for room rather than being
// refused: every one opens, the last session's before the named ones, and
// the last named file is the one shown.
TEST_F(StartupOpeningTest, MoreFilesThanTheQueueHoldsAllOpenInOrder) {
    App app = default_app();
    app.gui_context = shell.context().shared_from_this();
    app.settings.reopen_last_session = true;
    std::vector<std::string> expected;
    std::vector<std::string> named;
    // Ten files more than the queue holds, so the first step can't submit them all and later steps
    // have to refill it.
    for (std::size_t i = 0; i < kMaxWaitingOpenJobs + 10; ++i) {
        const std::string name = fmt::format("{:02}.pdf", i);
        const std::string path = write_pdf(folder.path() / name);
        // The first ten come from the saved session and the rest are named, so the expected order
        // runs across both sources.
        if (i < 10) {
            app.documents.last_session.files.push_back({path, 0});
        } else {
            named.push_back(path);
        }
        expected.push_back(name);
    }
    defer_startup_opening(app.startup_opening, named, {}, true);
    ASSERT_TRUE(frames_until(app, [&] { return !app.startup_opening; }));
    // A refused open would have left a "Couldn't open" message here; the notice's text is printed
    // if there is one.
    EXPECT_FALSE(app.notice.notice) << app.notice.notice.value_or("");
    std::vector<std::string> tabs;
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i)
        tabs.push_back(tab_session(app.documents, i)->file_name);
    // Compares names and order together, so a file that is lost, doubled or overtaken fails the
    // test.
    EXPECT_EQ(tabs, expected);
    EXPECT_EQ(active_file_name(app), expected.back());
}

// Until the last session's documents have opened, the session written is
// still theirs, at their saved pages: those held behind the recovery prompt
// and those still waiting for room alike. One that fails drops out.
TEST_F(StartupOpeningTest, TheSessionWrittenWhileItReopensStillNamesItsDocuments) {
    App app = default_app();
    app.gui_context = shell.context().shared_from_this();
    app.settings.reopen_last_session = true;
    LastSession saved;
    // Two more than the queue holds, each with three pages and saved at page index 1, so a page
    // reset to 0 would be noticed.
    for (std::size_t i = 0; i < kMaxWaitingOpenJobs + 2; ++i)
        saved.files.push_back({write_pdf(folder.path() / fmt::format("{:02}.pdf", i), 3), 1});
    const std::string damaged = (folder.path() / "damaged.pdf").string();
    std::ofstream(damaged) << "not a PDF";
    // Put in second place, so that it is among the first jobs handed over and good documents
    // follow it.
    saved.files.insert(saved.files.begin() + 1, {damaged, 0});
    // Read after the insertion, so index 2 is the document that follows the damaged one.
    saved.active = saved.files[2].path;
    app.documents.last_session = saved;
    // The prompt is set by hand, without a recovery snapshot; it only has to be open.
    app.requests.dialog = DialogKind{Dialog::Recovery, 0};  // the answers wait behind it
    // Goes through the real settings text, so the test covers what would be stored and not just
    // the record in memory.
    const auto written = [&app] {
        return nlohmann::json::parse(write_settings(app))["last_session"];
    };

    defer_startup_opening(app.startup_opening, {}, {}, true);
    continue_startup(app);
    ASSERT_TRUE(app.startup_opening);
    EXPECT_FALSE(app.startup_opening->waiting.empty()) << "some wait for room";
    // The damaged file is still listed, since its failure has not been taken yet. Files handed
    // over and files waiting for room must both appear, in the saved order.
    EXPECT_EQ(written(), last_session_json(saved));

    app.requests.dialog.reset();
    ASSERT_TRUE(frames_until(app, [&] { return !app.startup_opening; }));
    // Only the failed document leaves the expected session; the pages, the order and the active
    // document must be as saved, now that the documents are open in tabs.
    std::erase_if(saved.files, [&](const SessionFile& file) { return file.path == damaged; });
    EXPECT_EQ(written(), last_session_json(saved));
}

TEST_F(StartupOpeningTest, APlainFileOpensBehindTheLockedOnesPrompt) {
    App app = default_app();
    app.gui_context = shell.context().shared_from_this();
    // The locked file comes first, so the plain one has to get past its prompt.
    defer_startup_opening(app.startup_opening,
                          {write_protected_pdf(folder.path() / "locked.pdf", "u", "o"),
                           write_pdf(folder.path() / "plain.pdf", 3)},
                          {{"page", "2"}}, true);
    // Asking for a password counts as an answer, so start-up finishes and applies its options
    // while the prompt is still open.
    ASSERT_TRUE(frames_until(app, [&] { return !app.startup_opening; }));
    ASSERT_TRUE(app.requests.password_request);
    EXPECT_EQ(app.requests.password_request->name, "locked.pdf");
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_EQ(active_file_name(app), "plain.pdf");
    // Page 2 is index 1: the option acted on the plain file, the only one open by then.
    EXPECT_EQ(app.documents.tabs[0].view.current_page, 1u);

    // The right password starts another open of the locked file, which gets its tab and comes to
    // the front after start-up has ended.
    submit_password_prompt(area_scope(app), "u");
    ASSERT_TRUE(frames_until(app, [&] { return app.documents.tabs.size() == 2; }));
    EXPECT_EQ(active_file_name(app), "locked.pdf");
}

TEST_F(StartupOpeningTest, AnAnswerThatAsksAgainWaitsBehindThePrompt) {
    App app = default_app();
    app.gui_context = shell.context().shared_from_this();
    open_paths(area_scope(app), write_protected_pdf(folder.path() / "first.pdf", "one", "o"));
    open_paths(area_scope(app), write_protected_pdf(folder.path() / "second.pdf", "two", "o"));
    // Waits until both answers are ready, so that the first take below meets them together.
    // Otherwise the second might be pending merely because it was slow, and the test would prove
    // nothing.
    for (PendingOpen& pending : app.opening.pending_opens)
        ASSERT_EQ(pending.reply.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    take_open_results(area_scope(app));
    ASSERT_TRUE(app.requests.password_request);
    EXPECT_EQ(app.requests.password_request->name, "first.pdf");
    // One answer raised the prompt and left the list; the other is held there, not dropped.
    ASSERT_EQ(app.opening.pending_opens.size(), 1u);
    // Taken a second time to show that later frames neither replace the prompt nor lose the held
    // answer.
    take_open_results(area_scope(app));
    EXPECT_EQ(app.requests.password_request->name, "first.pdf") << "the first prompt stays";
    EXPECT_EQ(app.opening.pending_opens.size(), 1u);

    // Passing no password gives up the first document, which frees the prompt for the second.
    submit_password_prompt(area_scope(app), std::nullopt);
    take_open_results(area_scope(app));
    ASSERT_TRUE(app.requests.password_request) << "the held answer is applied after the prompt";
    EXPECT_EQ(app.requests.password_request->name, "second.pdf");
}

TEST(OpenProgress, ShowsAfterTheDelayWhileDocumentsWaitAndGoesAfter) {
    App app = default_app();
    // A bare entry is enough, as show_open_progress reads only whether the list is empty and the
    // name of its first entry. The time is passed in, so the test needs no real waiting.
    app.opening.pending_opens.emplace_back();
    app.opening.pending_opens.back().name = "slow.pdf";

    // The first call sets the start time to 10.0, and no time has passed yet. At 10.2 the wait is
    // 0.2 seconds, still under the delay of 0.3; at 10.35 it is over.
    show_open_progress(app.opening, area_scope(app), 10.0, 0.3);
    EXPECT_FALSE(app.progress_notice) << "a quick open shows no bar";
    show_open_progress(app.opening, area_scope(app), 10.2, 0.3);
    EXPECT_FALSE(app.progress_notice);
    show_open_progress(app.opening, area_scope(app), 10.35, 0.3);
    ASSERT_TRUE(app.progress_notice);
    EXPECT_EQ(app.progress_notice->message, "Opening slow.pdf…");

    // Once the list is empty, both the notice and the start time must go; a start time left behind
    // would let the next open show its notice without a delay.
    app.opening.pending_opens.clear();
    show_open_progress(app.opening, area_scope(app), 11.0, 0.3);
    EXPECT_FALSE(app.progress_notice);
    EXPECT_FALSE(app.opening.open_progress_since);
}

TEST(OpenProgress, LeavesAnotherProgressNoticeAlone) {
    App app = default_app();
    // Nothing is pending and no start time is set, so the call must return without touching a
    // notice that belongs to other work.
    app.progress_notice = ProgressNotice{"Exporting…", 0.5f, true};
    show_open_progress(app.opening, area_scope(app), 1.0, 0.3);
    ASSERT_TRUE(app.progress_notice);
    EXPECT_EQ(app.progress_notice->message, "Exporting…");
}

}  // namespace
}  // namespace ts::ui

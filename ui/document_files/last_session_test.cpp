// The saved session: collected from the tabs, reopened at start.
#include "ui/document_files/last_session.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/app/startup_opening.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using testing::write_pdf;
using testing::write_protected_pdf;

// Adds a tab whose session holds nothing but the path; nullopt stands for a document that was
// never saved. A failed ASSERT_TRUE leaves this helper but not the test that called it.
void add_tab(App& app, std::optional<std::string> path) {
    engine::Session session;
    session.file_path = path;
    ASSERT_TRUE(add_document_tab(area_scope(app), "doc", path, 0, std::move(session), true));
}

TEST(LastSession, PathText) {
    EXPECT_EQ(path_text(""), "");
    // An absolute path comes back unchanged although no such file exists, which shows that the
    // disk is not consulted.
    EXPECT_EQ(path_text("/a/b.pdf"), "/a/b.pdf");
    EXPECT_EQ(path_text("b.pdf"), (std::filesystem::current_path() / "b.pdf").string());
    // The byte FF is not valid in UTF-8 and becomes the replacement character U+FFFD, written as
    // the bytes EF BF BD.
    EXPECT_EQ(path_text("/a/\xff.pdf"), "/a/\xEF\xBF\xBD.pdf");
}

TEST(LastSession, CollectedInTabOrderUpTo64) {
    App app = default_app();
    // Seventy tabs with files, at indexes 0 to 69, exceed the limit of 64; the unsaved one added
    // next takes index 70 and is the active tab.
    for (int i = 0; i < 70; ++i) add_tab(app, "/docs/" + std::to_string(i) + ".pdf");
    add_tab(app, std::nullopt);
    app.documents.tabs[1].view.current_page = 4;
    const LastSession session = collect_session(app);
    ASSERT_EQ(session.files.size(), 64u);
    EXPECT_EQ(session.files[0].path, "/docs/0.pdf");
    EXPECT_EQ(session.files[1], (SessionFile{"/docs/1.pdf", 4}));
    EXPECT_EQ(session.files[63].path, "/docs/63.pdf");
    EXPECT_EQ(session.active, std::nullopt) << "the active tab is an unsaved document";
    // Tab 69 lies beyond the 64 saved files, yet its path is still recorded as the active one.
    app.documents.active_tab = 69;
    EXPECT_EQ(collect_session(app).active, "/docs/69.pdf");
}

// A document the start-up is still reopening is written where its tab will
// be: before the tabs of later opens, after them all while it waits for the
// worker. One whose open has answered without a tab (it failed) is not.
TEST(LastSession, DocumentsStillReopeningKeepTheirPlaces) {
    App app = default_app();
    app.settings.reopen_last_session = true;
    add_tab(app, "/docs/a.pdf");
    app.documents.tabs.back().open_job = 1;
    add_tab(app, "/docs/c.pdf");
    app.documents.tabs.back().open_job = 3;
    // Job 2 still has a pending open, so b.pdf counts as being reopened. Job 4 has neither a
    // pending open nor a tab, so failed.pdf is left out.
    app.opening.pending_opens.emplace_back().job_id = 2;
    StartupOpening& startup = app.startup_opening.emplace();
    startup.opening = {{"/docs/b.pdf", 5, true, 2}, {"/docs/failed.pdf", 0, true, 4}};
    // Both entries wait with job 0. The one with a saved page, d.pdf, is collected after the tabs;
    // named.pdf has no page and is not collected.
    startup.waiting = {{"/docs/d.pdf", 7, true, 0}, {"/docs/named.pdf", std::nullopt, true, 0}};
    startup.session_active = "/docs/b.pdf";
    EXPECT_EQ(collect_session(app),
              (LastSession{
                  {{"/docs/a.pdf", 0}, {"/docs/b.pdf", 5}, {"/docs/c.pdf", 0}, {"/docs/d.pdf", 7}},
                  "/docs/b.pdf"}));
    // Without its pending open, job 2 counts as answered. As b.pdf then has no tab and is no
    // longer being reopened, the active path falls back to the active tab's, c.pdf.
    app.opening.pending_opens.clear();
    startup.waiting.clear();
    EXPECT_EQ(collect_session(app),
              (LastSession{{{"/docs/a.pdf", 0}, {"/docs/c.pdf", 0}}, "/docs/c.pdf"}))
        << "once it has answered, the tabs alone";
}

// Sets up a saved session with three real files and two entries that must be skipped: a file that
// was never written and the folder itself. Page 500 of the 12-page a.pdf tests a position past the
// end. The folder is declared before the app, so it is destroyed after it.
struct Reopening : ::testing::Test {
    TestFolder folder;
    App app = default_app();
    std::string a, b, c;
    void SetUp() override {
        a = write_pdf(folder.path() / "a.pdf", 12);
        b = write_pdf(folder.path() / "b.pdf");
        c = write_pdf(folder.path() / "c.pdf");
        app.settings.reopen_last_session = true;
        app.documents.last_session = {{{a, 500},
                                       {b, 0},
                                       {c, 0},
                                       {(folder.path() / "gone.pdf").string(), 0},
                                       {folder.path().string(), 0}},
                                      a};
    }
    // Names in tab order. The session pointer is used unchecked, so this fits tests in which the
    // tabs have their documents loaded.
    std::vector<std::string> opened() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < app.documents.tabs.size(); ++i)
            names.push_back(tab_session(app.documents, i)->file_name);
        return names;
    }
};

// The record must be emptied even though nothing is opened, or the unwanted session would stay in
// the documents' record.
TEST_F(Reopening, OffDiscardsTheSession) {
    app.settings.reopen_last_session = false;
    open_startup_files(area_scope(app), {});
    EXPECT_TRUE(app.documents.tabs.empty());
    EXPECT_EQ(app.documents.last_session, LastSession{});
}

TEST_F(Reopening, ReopensSkippingCommandLineFilesAndMissingOnes) {
    // Passing b.pdf here merely excludes it from the session; the open_paths call further down
    // opens it. Pages count from 0, so the last of 12 is 11.
    open_startup_files(area_scope(app), {b});
    EXPECT_EQ(opened(), (std::vector<std::string>{"a.pdf", "c.pdf"}));
    EXPECT_EQ(app.documents.tabs[0].view.current_page, 11u)
        << "a page beyond the end goes to the last";
    EXPECT_EQ(app.documents.active_tab, 0u) << "the saved active document";
    EXPECT_FALSE(app.notice.notice) << "missing files and folders are skipped silently";
    EXPECT_EQ(app.documents.last_session, LastSession{});

    open_paths(area_scope(app), b);
    EXPECT_EQ(opened(), (std::vector<std::string>{"a.pdf", "c.pdf", "b.pdf"}));
    EXPECT_EQ(app.documents.active_tab, 2u) << "the command-line file opens last and is active";
}

TEST_F(Reopening, ADocumentWithARecoverySnapshotIsLeftToTheRecoveryPrompt) {
    app.recovery.candidates.push_back({"k1", "c.pdf", c, 1, false, std::nullopt});
    // A snapshot of a document without a path excludes nothing, so a.pdf and b.pdf still open.
    app.recovery.candidates.push_back({"k2", "new", std::nullopt, 1, false, std::nullopt});
    open_startup_files(area_scope(app), {});
    EXPECT_EQ(opened(), (std::vector<std::string>{"a.pdf", "b.pdf"}));
}

// Start-up asks for one password at most: the prompt already waiting, else
// the first reopened document's; later protected documents stay closed.
TEST_F(Reopening, OnlyOnePasswordPromptAtStart) {
    const std::string first = write_protected_pdf(folder.path() / "first.pdf", "one", "o");
    const std::string second = write_protected_pdf(folder.path() / "second.pdf", "two", "o");
    struct Case {
        const char* what;
        std::optional<std::string> waiting;  // name of a prompt raised before
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"no prompt before", std::nullopt, "first.pdf"},
        {"a prompt before", "earlier.pdf", "earlier.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App started = default_app();
        started.settings.reopen_last_session = true;
        // The unprotected b.pdf stands between the two protected files, which shows that a
        // password prompt does not stop the files after it from opening.
        started.documents.last_session = {{{first, 0}, {b, 0}, {second, 0}}, std::nullopt};
        if (c.waiting) {
            started.requests.password_request = PasswordRequest{};
            started.requests.password_request->name = *c.waiting;
        }
        open_startup_files(area_scope(started), {});
        ASSERT_TRUE(started.requests.password_request);
        // With a prompt already waiting, its name must stay earlier.pdf, so first.pdf may not
        // replace it. In both cases b.pdf is the single tab.
        EXPECT_EQ(started.requests.password_request->name, c.shown);
        ASSERT_EQ(started.documents.tabs.size(), 1u);
        EXPECT_EQ(tab_session(started.documents, 0)->file_name, "b.pdf");
        EXPECT_TRUE(started.opening.pending_opens.empty()) << "second.pdf is not opened";
        EXPECT_FALSE(started.notice.notice);
    }
}

}  // namespace
}  // namespace ts::ui

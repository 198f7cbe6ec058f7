// The tab list: which tab is active after closing and moving, the memory of
// closed files, and which password prompt a new tab drops.
#include "ui/document_files/document_tabs.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/tab_order.hpp"
#include "ui/testing/sample_pdf_files.hpp"

namespace ts::ui {
namespace {

using testing::session_with;

// Tabs named "0".."n-1" by their paths.
App app_with_tabs(std::size_t n) {
    // Each tab is added activated, so the last one ends up active; tests that need another set
    // active_tab themselves.
    App app = default_app();
    for (std::size_t i = 0; i < n; ++i) {
        auto added = add_document_tab(area_scope(app), std::to_string(i), std::to_string(i), 0,
                                      session_with(std::to_string(i)), true);
        EXPECT_TRUE(added);
    }
    return app;
}

// Joins the session paths in tab order, "0231" for instance, so one string shows the whole
// arrangement. Each tab must have a path, since it is dereferenced.
std::string order(const App& app) {
    std::string out;
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i)
        out += *tab_session(app.documents, i)->file_path;
    return out;
}

TEST(TabList, AddingGivesFreshIdsAndPages) {
    App app = default_app();
    const auto first =
        add_document_tab(area_scope(app), "a.pdf", "/a.pdf", 10, session_with("/a.pdf", 3), true);
    const auto second =
        add_document_tab(area_scope(app), "b.pdf", "/b.pdf", 10, session_with("/b.pdf"), false);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(app.documents.tabs[0].document_id, *first);
    EXPECT_EQ(app.documents.tabs[0].view.page_count, 3u);
    EXPECT_EQ(app.documents.tabs[0].pages.size(), 3u);
    EXPECT_EQ(app.documents.active_tab, 0u) << "a tab added without activate leaves the active one";
    // The tab closed is the one with the newest id, so an engine that handed out the highest open
    // id plus one would repeat it here.
    close_tab(area_scope(app), 1);
    const auto third =
        add_document_tab(area_scope(app), "c.pdf", "/c.pdf", 10, session_with("/c.pdf"), true);
    ASSERT_TRUE(third);
    EXPECT_GT(*third, *second) << "ids are never given twice";
}

TEST(TabList, NewTabsHighlightFieldsAsTheSettingsSay) {
    // Both values are tried, so a tab that ignored the setting would fail in one of the two runs.
    for (const bool highlight : {true, false}) {
        App app = default_app();
        restore_settings(
            app, highlight ? R"({"highlight_fields":true})" : R"({"highlight_fields":false})");
        ASSERT_TRUE(
            add_document_tab(area_scope(app), "a.pdf", "/a.pdf", 10, session_with("/a.pdf"), true));
        ASSERT_TRUE(add_document_tab(area_scope(app), "b.pdf", "/b.pdf", 10, session_with("/b.pdf"),
                                     false));
        EXPECT_EQ(app.documents.tabs[0].highlight_fields, highlight);
        EXPECT_EQ(app.documents.tabs[1].highlight_fields, highlight) << "opened in the background";
    }
}

TEST(TabList, CloseTabKeepsASensibleActiveTab) {
    struct Case {
        std::size_t tabs;
        std::optional<std::size_t> active;
        std::size_t close;
        std::optional<std::size_t> active_after;
        std::string order_after;
    };
    // Worked through close_tab: for {3, 2, 0} index 2 is above 0 and drops to 1, still document
    // "2"; for {3, 1, 1} it is not above, and min(1, 1) leaves 1, now document "2". Without an
    // active tab the index stays empty.
    const std::vector<Case> cases = {
        {3, 2, 2, 1, "01"},  // the active last tab: the new last one
        {3, 2, 0, 1, "12"},  // left of the active one: same document
        {3, 1, 1, 1, "02"},  // the active one: its right neighbour
        {3, 0, 2, 0, "01"},  // right of the active one
        {3, std::nullopt, 1, std::nullopt, "02"},
        {1, 0, 0, std::nullopt, ""},  // the last tab
        {2, 1, 5, 1, "01"},           // out of range: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tabs << " tabs, close " << c.close);
        App app = app_with_tabs(c.tabs);
        // Set by hand over the last tab that app_with_tabs left active, which also allows the case
        // with none.
        app.documents.active_tab = c.active;
        close_tab(area_scope(app), c.close);
        EXPECT_EQ(app.documents.active_tab, c.active_after);
        EXPECT_EQ(order(app), c.order_after);
        // Opening gave one session per tab, so equal counts after the close show that the session
        // ended too; for the index out of range both stay at two.
        EXPECT_EQ(app.documents.engine.sessions.size(), app.documents.tabs.size())
            << "the session goes with its tab";
    }
}

TEST(TabList, ClosedFilesAreRemembered) {
    App app = app_with_tabs(12);
    // The tabs "0" to "11" hold indices 0 to 11, so this one without a path is at index 12.
    ASSERT_TRUE(add_document_tab(area_scope(app), "new", std::nullopt, 0,
                                 session_with(std::nullopt), true));
    close_tab(area_scope(app), 12);
    EXPECT_TRUE(app.documents.closed_tabs.empty())
        << "an unsaved document leaves nothing to reopen";
    // Closing index 0 each time removes "0" to "10" in that order, as the next tab moves down into
    // its place. Ten paths fit, so the eleventh close pushes out "0" and leaves "1" to "10"; "11"
    // stays open.
    for (int i = 0; i < 11; ++i) close_tab(area_scope(app), 0);
    ASSERT_EQ(app.documents.closed_tabs.size(), 10u);
    EXPECT_EQ(app.documents.closed_tabs.front(), "1") << "the eleventh drops the oldest";
    EXPECT_EQ(app.documents.closed_tabs.back(), "10");
}

TEST(TabList, MovingKeepsTheSameDocumentActive) {
    struct Case {
        std::size_t from;
        std::size_t to;
        std::string order_after;
        std::size_t active_after;  // the active tab was 1
    };
    // The target is the tab's index after the move: taking "1" out of "0123" leaves "023", and
    // putting it in at 3 gives "0231". Moving 0 to 2 makes "1203", so the active document "1"
    // slides from 1 to 0. With four tabs, index 4 is already out of range as source or target.
    const std::vector<Case> cases = {
        {1, 3, "0231", 3},                     // the active tab itself
        {0, 2, "1203", 0},                     // another across it
        {3, 0, "3012", 2}, {1, 1, "0123", 1},  // nothing
        {4, 0, "0123", 1},                     // out of range
        {0, 4, "0123", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        App app = app_with_tabs(4);
        app.documents.active_tab = 1;
        move_tab(app.documents, c.from, c.to);
        EXPECT_EQ(order(app), c.order_after);
        EXPECT_EQ(app.documents.active_tab, c.active_after);
    }
}

// Both the path and the bytes are chosen by the caller, so a test can aim at a match by one or the
// other.
PasswordRequest prompt_for(std::string path, cos::SharedBytes bytes) {
    PasswordRequest request;
    request.name = "locked.pdf";
    request.path = std::move(path);
    request.bytes = std::move(bytes);
    return request;
}

TEST(TabList, ANewTabDropsOnlyThePromptOfItsOwnDocument) {
    App app = default_app();
    const auto bytes = std::make_shared<const cos::Bytes>(testing::pdf_bytes());
    app.requests.password_request = prompt_for("/locked.pdf", bytes);
    ASSERT_TRUE(add_document_tab(area_scope(app), "plain.pdf", "/plain.pdf", 1,
                                 session_with("/plain.pdf"), true));
    EXPECT_TRUE(app.requests.password_request) << "another document's prompt stays";

    // Without a path only the bytes can match. They are copied into a buffer of their own, so the
    // pointers differ and the contents have to be compared.
    engine::Session same_bytes = session_with(std::nullopt);
    same_bytes.file_bytes = std::make_shared<const cos::Bytes>(*bytes);
    ASSERT_TRUE(
        add_document_tab(area_scope(app), "copy", std::nullopt, 1, std::move(same_bytes), true));
    EXPECT_FALSE(app.requests.password_request) << "the same bytes are the same document";

    // Now the paths agree, while the prompt carries an empty buffer in place of the earlier bytes.
    app.requests.password_request = prompt_for("/locked.pdf", std::make_shared<const cos::Bytes>());
    ASSERT_TRUE(add_document_tab(area_scope(app), "locked.pdf", "/locked.pdf", 1,
                                 session_with("/locked.pdf"), true));
    EXPECT_FALSE(app.requests.password_request) << "the same path is the same document";
}

TEST(TabList, ActivatingSwitchesToTheDefaultMode) {
    App app = default_app();
    app.workspace.default_mode = WorkspaceMode::Read;
    app.workspace.mode = WorkspaceMode::Edit;
    // A background tab must leave the current mode alone although it differs from the default.
    ASSERT_TRUE(add_document_tab(area_scope(app), "a", "/a", 1, session_with("/a"), false));
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::Edit) << "not without activate";
    ASSERT_TRUE(add_document_tab(area_scope(app), "b", "/b", 1, session_with("/b"), true));
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::Read);
    // The default is still Read, so reaching Sign shows that the forced mode wins over it.
    app.workspace.forced_mode = WorkspaceMode::Sign;
    ASSERT_TRUE(add_document_tab(area_scope(app), "c", "/c", 1, session_with("/c"), true));
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::Sign);
}

}  // namespace
}  // namespace ts::ui

namespace ts::ui {
namespace {

TEST(TabList, RecentFilesKeepTheTwelveNewestOncePerPath) {
    App app = default_app();
    // Fourteen distinct paths against room for twelve: "/f0.pdf" and "/f1.pdf" fall off the end,
    // leaving "/f13.pdf" first with size 100 + 13 and "/f2.pdf" last.
    for (int i = 0; i < 14; ++i) {
        const std::string path = "/f" + std::to_string(i) + ".pdf";
        ASSERT_TRUE(
            add_document_tab(area_scope(app), "f.pdf", path, 100 + i, session_with(path, 3), true));
    }
    ASSERT_EQ(app.user_settings.recent_files.size(), kMaxRecentFiles);
    EXPECT_EQ(app.user_settings.recent_files.front(), (RecentFile{"f.pdf", "/f13.pdf", 3, 113}));
    EXPECT_EQ(app.user_settings.recent_files.back().path, "/f2.pdf");

    // Opening a listed path again under another name, page count and size replaces its entry whole
    // and moves it to the front. One goes and one comes, so the length stays twelve and no other
    // file is lost.
    ASSERT_TRUE(add_document_tab(area_scope(app), "again.pdf", "/f5.pdf", 7,
                                 session_with("/f5.pdf", 2), true));
    EXPECT_EQ(app.user_settings.recent_files.size(), kMaxRecentFiles);
    EXPECT_EQ(app.user_settings.recent_files.front(), (RecentFile{"again.pdf", "/f5.pdf", 2, 7}));
    EXPECT_EQ(
        std::count_if(app.user_settings.recent_files.begin(), app.user_settings.recent_files.end(),
                      [](const RecentFile& f) { return f.path == "/f5.pdf"; }),
        1);

    ASSERT_TRUE(add_document_tab(area_scope(app), "new", std::nullopt, 0,
                                 session_with(std::nullopt), true));
    EXPECT_EQ(app.user_settings.recent_files.front().path, "/f5.pdf")
        << "unsaved documents are not remembered";
}

// What the scripts asked for while the document opened is handed on when
// its tab is shown; a background tab keeps it for later.
TEST(TabList, ScriptRequestsAreTakenOnlyByAnActivatedTab) {
    const engine::ScriptEffects asked{{"Hello"}, {"line"}, {}, {"note"}};
    for (const bool activate : {true, false}) {
        SCOPED_TRACE(activate ? "activated" : "in the background");
        App app = default_app();
        engine::Session session = session_with("/form.pdf");
        // Put in before the session is added, because add_document_tab takes the requests as its
        // last step.
        session.script_requests = asked;
        const auto id = add_document_tab(area_scope(app), "form.pdf", "/form.pdf", 1,
                                         std::move(session), activate);
        ASSERT_TRUE(id);
        // Taking the requests empties them in the session, so an activated tab leaves a default
        // ScriptEffects; a background tab must still hold them unchanged.
        EXPECT_EQ(session_of(app.documents, *id)->script_requests,
                  activate ? engine::ScriptEffects{} : asked);
    }
}

}  // namespace
}  // namespace ts::ui

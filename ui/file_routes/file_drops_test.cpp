/*
 * Runs the drop, open and pick routes through whole frames of an App instead of calling their
 * functions directly. Each test fills the frame input, a file list or the pending insertion, runs
 * a frame and then checks tabs, notices and what is still pending. Where an open may finish after
 * the frame, the test keeps taking results until the expected state appears.
 */
#include "ui/file_routes/file_drops.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// Frames of an App with one open document, and a folder of files.
struct DropFrames {
    // Member order matters: app refers into frames, so it comes after it, and the folder is
    // declared first so that it is destroyed last, once the App is gone.
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    DropFrames() {
        frames.start();
        open(testing::write_pdf(folder.path() / "a.pdf", 2));
    }
    void open(const std::string& path) {
        // Opening may finish later, so the count is noted first and results are taken until it
        // rises. Tests can then rely on tab 0 being the two-page a.pdf.
        const std::size_t before = app.documents.tabs.size();
        open_paths(area_scope(app), path);
        testing::take_results_until(app, [&] { return app.documents.tabs.size() > before; });
    }
    void drop(std::vector<std::string> paths) {
        // The paths go straight into the frame input, and the one frame that follows picks them
        // up.
        frames.shell.context().frame_input().dropped_files = std::move(paths);
        frames.frame();
    }
    // No notice reads as an empty string, which is what the waits below test for.
    std::string notice() const { return app.notice.notice.value_or(""); }
    engine::Session& session() {
        return *session_of(app.documents, app.documents.tabs.at(0).document_id);
    }
};

TEST(CreationPicks, APickForADocumentClosedMeanwhileIsDropped) {
    DropFrames d;
    // The binding is made while a.pdf is active and the tab is closed afterwards, so it names a
    // document that is gone. The pick can do without files because the binding is checked before
    // they are looked at.
    const PickBinding binding = binding_for_active_document(d.app.documents);
    close_tab(area_scope(d.app), 0);
    d.app.transfers.file_lists->creation_picks.push({binding, {}});
    d.frames.frame();
    EXPECT_EQ(d.notice(), kDocumentChangedNotice);
}

TEST(DroppedFiles, OpenOrTellWhy) {
    DropFrames d;
    const std::string b = testing::write_pdf(d.folder.path() / "b.pdf");
    d.drop({b});
    testing::take_results_until(d.app, [&] { return d.app.documents.tabs.size() == 2; });
    EXPECT_EQ(d.app.documents.tabs.size(), 2u);

    d.drop({(d.folder.path() / "missing.pdf").string()});
    testing::take_results_until(d.app, [&] { return !d.notice().empty(); });
    EXPECT_TRUE(d.notice().starts_with("Couldn't read missing.pdf: ")) << d.notice();

    // Cleared so that the next check can't pass on the previous notice.
    d.app.notice.notice.reset();
    // A relative path is read during the frame itself, so its notice is checked without waiting,
    // unlike the absolute path above, which goes through open_paths.
    d.drop({"relative-missing.pdf"});
    EXPECT_TRUE(d.notice().starts_with("Couldn't read relative-missing.pdf: ")) << d.notice();

    d.app.notice.notice.reset();
    fs::create_directory(d.folder.path() / "folder");
    // With a document tab active, the folder is not added to Combine but goes to open_paths like a
    // file. It fails to read there, and the tab count stays at 2.
    d.drop({(d.folder.path() / "folder").string()});
    testing::take_results_until(d.app, [&] { return !d.notice().empty(); });
    EXPECT_TRUE(d.notice().starts_with("Couldn't read folder: ")) << d.notice();
    EXPECT_EQ(d.app.documents.tabs.size(), 2u);
}

// The page grid shows when the Organize pane is chosen, and by the Organize
// Pages command without that pane.
void start_organizing(DropFrames& d, bool by_command) {
    // The command route leaves another pane chosen, which shows that the grid alone makes a drop
    // an insertion. A failed ASSERT here leaves this helper, not the test that called it.
    if (by_command) {
        ASSERT_TRUE(run_command(d.app, "page.organize"));
        ASSERT_NE(d.app.workspace.tools_pane, "organize");
    } else {
        // Organizing as choosing the group leaves it: the page grid shows.
        d.app.workspace.tools_panel_open = true;
        d.app.workspace.tools_pane = "organize";
        d.app.documents.tabs[0].page_grid = true;
    }
    ASSERT_TRUE(d.app.documents.tabs[0].page_grid);
}

TEST(DroppedFiles, PagesDroppedWhileOrganizingWaitForAPosition) {
    for (const bool by_command : {false, true}) {
        for (const bool remembered : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "by command " << by_command << ", remembered " << remembered);
            DropFrames d;
            start_organizing(d, by_command);
            // Each frame moves the clock by 0.25, so the wait for a position can run out within a
            // few frames.
            d.frames.shell.set_time_step(0.25);
            const std::string b = testing::write_pdf(d.folder.path() / "b.pdf");
            // The second path can't be read and is left out, so one file is parked.
            d.drop({b, "relative-missing.pdf"});
            ASSERT_TRUE(d.app.transfers.pending_page_insertion);
            EXPECT_EQ(d.app.transfers.pending_page_insertion->files.size(), 1u);
            EXPECT_EQ(d.app.transfers.pending_page_insertion->files[0].name, "b.pdf");
            EXPECT_EQ(d.app.transfers.pending_page_insertion->source, 0);
            // Entry 0 belongs to the grid's source. With it set, the next frame inserts at once;
            // without it, the insertion must still be waiting after that frame.
            if (remembered) d.app.documents.tabs[0].drop_positions[0] = 1;
            d.frames.frame();
            EXPECT_EQ(d.app.transfers.pending_page_insertion.has_value(), !remembered);
            // The bound keeps an insertion that never finishes from hanging the test.
            for (int i = 0; i < 5 && d.app.transfers.pending_page_insertion; ++i) d.frames.frame();
            EXPECT_FALSE(d.app.transfers.pending_page_insertion);
            // The insertion took the position: the dropped page went in there
            // (at the end without one) and is the one selected.
            EXPECT_FALSE(d.app.documents.tabs[0].pending_insert_position);
            EXPECT_EQ(d.app.documents.tabs[0].view.page_count, 3u);
            // Pages count from 0: the new page is at 1 when that position was remembered, and at
            // 2, after the two existing pages, when it was not.
            EXPECT_EQ(d.app.documents.tabs[0].selected_pages,
                      (std::set<std::uint64_t>{remembered ? 1u : 2u}));
            EXPECT_EQ(d.app.documents.tabs.size(), 1u) << "no tab of its own";
        }
    }
}

TEST(DroppedFiles, AnInsertionWhoseTargetWentIsDropped) {
    DropFrames d;
    // The id matches no open tab. Source 1 avoids the grid check and a deadline of 0 avoids the
    // wait, so the wrong target is the one reason left for discarding it.
    d.app.transfers.pending_page_insertion = PendingPageInsertion{
        {{"b.pdf", "/b.pdf", nullptr}}, d.app.documents.tabs[0].document_id + 5, 0, 1};
    d.frames.frame();
    EXPECT_FALSE(d.app.transfers.pending_page_insertion);
    EXPECT_EQ(d.notice(), kDocumentChangedNotice);
}

TEST(OpenRequests, IdleOpensWaitForPromptsAndFailuresAreTold) {
    DropFrames d;
    const std::string b = testing::write_pdf(d.folder.path() / "b.pdf");
    // The open password request holds back the idle open, while the failure pushed beside it must
    // still be told in the same frame.
    d.app.requests.password_request = PasswordRequest{};
    d.app.transfers.file_lists->idle_open_requests.push({"b.pdf", open_source::LocalFile{b}});
    d.app.transfers.file_lists->open_failures.push({"c.pdf", "it is gone"});
    d.frames.frame();
    EXPECT_EQ(d.notice(), "Couldn't open c.pdf: it is gone");
    EXPECT_EQ(d.app.documents.tabs.size(), 1u);

    // Nothing is pushed again, so the tab that appears proves the idle entry stayed in its list. A
    // local file is read within the frame, so no waiting is needed.
    d.app.requests.password_request.reset();
    d.frames.frame();
    ASSERT_EQ(d.app.documents.tabs.size(), 2u);
    EXPECT_EQ(d.app.documents.active_tab, 0u) << "the window already showed content";

    // Empty bytes are no PDF, so this request has to fail and name its entry in the notice.
    d.app.transfers.file_lists->open_requests.push(
        {"b2.pdf", open_source::Bytes{std::make_shared<const cos::Bytes>()}});
    d.frames.frame();
    EXPECT_TRUE(d.notice().starts_with("Couldn't open b2.pdf: ")) << d.notice();
}

}  // namespace
}  // namespace ts::ui

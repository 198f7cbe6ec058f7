// The Page menu's bookmark commands, run through the dispatcher on a real
// file: a new bookmark lands at the end of the outline on the current page,
// with its rename box and the Bookmarks panel open.
#include "ui/panels/bookmark_commands.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Runs the command through to the finished edit. The outline starts empty, so the new bookmark
// must take row 0, which is the path the rename box is checked for.
TEST(BookmarkCommands, NewBookmarkGoesAtTheEndOnTheCurrentPageAndOpensItsRenameBox) {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
    open_paths(area_scope(app), testing::write_pdf(folder.path() / "a.pdf", 4));
    ASSERT_TRUE(app.documents.active_tab);
    const DocumentTab& tab = app.documents.tabs.at(*app.documents.active_tab);
    // A page other than the first, so that a destination left at zero would fail the check below.
    app.documents.tabs.at(*app.documents.active_tab).view.current_page = 2;
    const engine::Session* session = session_of(app.documents, tab.document_id);
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->structure.inspected.outline.empty());

    EXPECT_TRUE(run_command(app, "bookmark.add"));
    // The edit may still be running when run_command returns, so frames are run until the outline
    // has an entry, for 30 seconds at most. The session is looked up anew on each pass instead of
    // through the earlier pointer.
    ASSERT_TRUE(frames.frames_until(std::chrono::seconds(30), [&] {
        return !session_of(app.documents, tab.document_id)->structure.inspected.outline.empty();
    }));
    const auto& outline = session_of(app.documents, tab.document_id)->structure.inspected.outline;
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline.front().title, "Untitled");
    ASSERT_TRUE(outline.front().destination);
    EXPECT_EQ(outline.front().destination->page_index, 2u);
    ASSERT_TRUE(app.panels.bookmark_rename);
    EXPECT_EQ(app.panels.bookmark_rename->text, "Untitled");
    EXPECT_EQ(app.panels.bookmark_rename->path, engine::OutlinePath{0});
    EXPECT_EQ(app.workspace.side_panel, kBookmarksPanel);
}

// Looks both names up as a dispatcher would, and checks that a name outside the table finds
// nothing.
TEST(BookmarkCommands, TheTableHoldsBothCommands) {
    EXPECT_TRUE(find_area_command(bookmark_commands(), "bookmark.add"));
    EXPECT_TRUE(find_area_command(bookmark_commands(), "bookmark.from_structure"));
    EXPECT_FALSE(find_area_command(bookmark_commands(), "page.rotate"));
}

}  // namespace
}  // namespace ts::ui

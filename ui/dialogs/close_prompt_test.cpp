// Closing the window over real files: the save prompt asks about each
// changed tab in turn, and no answer writes a file it was not asked to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/document_edit.hpp"
#include "ui/app/app_state.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Opened as binary so that the comparison covers the exact bytes. A file that can't be opened
// reads as an empty string.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Looks through all the commands the shell has recorded, so a close sent in an earlier frame
// counts as long as it is still listed.
bool close_sent(AppFrames& frames) {
    for (const ViewportCommand& command : frames.shell.sent())
        if (std::holds_alternative<command::Close>(command)) return true;
    return false;
}

TEST(ClosePrompt, WindowCloseAsksPerChangedTabAndCancelKeepsTheRest) {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
    // The tabs are counted right after the files are opened, with no frame between, so the work
    // has to be finished inside the calls.
    app.synchronous_work = true;
    frames.start();
    std::vector<std::string> paths, bytes;
    for (const char* name : {"first.pdf", "second.pdf", "third.pdf"}) {
        paths.push_back(testing::write_pdf(folder.path() / name));
        // The bytes as written, kept to compare with the files at the end.
        bytes.push_back(read_all(paths.back()));
        open_paths(area_scope(app), paths.back());
    }
    ASSERT_EQ(app.documents.tabs.size(), 3u);
    // Only the second and third tabs get a change; the first stays clean and must not be asked
    // about.
    for (std::size_t tab : {1u, 2u}) {
        app.documents.active_tab = tab;
        ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "Changed"}));
    }
    // With the clean first tab active, the prompt has to find the second tab by its changes and
    // not by its being the active one.
    app.documents.active_tab = 0;
    frames.frame();

    // The request is raised for a single frame. The next frame runs without it, so the prompt has
    // to live on through pending_close alone.
    frames.shell.context().viewport().close_requested = true;
    frames.frame();
    frames.shell.context().viewport().close_requested = false;
    frames.frame();
    ASSERT_TRUE(app.requests.pending_close);
    EXPECT_EQ(app.requests.pending_close->target, PendingClose::Target::Window);
    ASSERT_NE(testing::modal_window(frames, "save_prompt"), nullptr);
    EXPECT_EQ(pending_close_tab(app.documents, *app.requests.pending_close), 1u)
        << "the second tab is asked first";

    const std::string save(tr("Save")), cancel(tr("Cancel")), dont_save(tr("Don't save"));
    // The button centres are worked out from this row, so its labels, order and spacing must match
    // the prompt's. Index 0 is Save, 1 is Cancel and 2 is Don't save.
    const RowButton row[] = {{save, true}, {cancel, false}, {dont_save, false, 24.0f}};
    testing::click_at(frames, testing::row_button_centre(frames, "save_prompt", row, 2));
    ASSERT_EQ(app.documents.tabs.size(), 2u) << "Don't save closes the second tab only";
    EXPECT_EQ(testing::active_file_name(app) == "second.pdf", false);
    ASSERT_TRUE(app.requests.pending_close) << "and asks about the third";
    // Still 1, but another document: closing the second tab moved the third into its place, which
    // the file name below confirms.
    EXPECT_EQ(pending_close_tab(app.documents, *app.requests.pending_close), 1u);
    EXPECT_EQ(tab_session(app.documents, 1)->file_name, "third.pdf");
    ASSERT_NE(testing::modal_window(frames, "save_prompt"), nullptr);

    // Cancel ends the whole round of questions. It does not bring back the second tab, which an
    // earlier answer has already closed.
    testing::click_at(frames, testing::row_button_centre(frames, "save_prompt", row, 1));
    EXPECT_FALSE(app.requests.pending_close);
    ASSERT_EQ(app.documents.tabs.size(), 2u) << "Cancel keeps the first and the third";
    EXPECT_EQ(tab_session(app.documents, 0)->file_name, "first.pdf");
    EXPECT_EQ(tab_session(app.documents, 1)->file_name, "third.pdf");
    EXPECT_TRUE(tab_has_unsaved_changes(app.documents, 1));
    EXPECT_FALSE(close_sent(frames)) << "the window stays open";
    EXPECT_FALSE(app.documents.quit_confirmed);
    // Covers both the second file, whose change was dropped, and the third, whose change is still
    // unsaved in its tab.
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(read_all(paths[i]), bytes[i]) << paths[i] << " is untouched";
}

TEST(ClosePrompt, AllTabsClosesTheCleanOnesAndEndsWithTheLastAnswer) {
    AppFrames frames;
    App& app = frames.app;
    frames.start();
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) frames.add_document(name);
    // The flag is set directly, without an edit, which is enough to make the middle tab count as
    // changed.
    engine::Session* changed = session_of(app.documents, app.documents.tabs[1].document_id);
    changed->dirty = true;
    request_close_all_tabs(area_scope(app));
    ASSERT_EQ(app.documents.tabs.size(), 1u) << "the tabs without changes close at once";
    ASSERT_TRUE(app.requests.pending_close);
    // Gives the answer for the remaining tab by a direct call instead of a click on the prompt.
    finish_pending_close(app.files.saves, area_scope(app), frames.shell.context(), 0,
                         collect_session(app));
    EXPECT_TRUE(app.documents.tabs.empty());
    EXPECT_FALSE(app.requests.pending_close);
    EXPECT_FALSE(close_sent(frames)) << "closing every tab is not closing the window";
}

}  // namespace
}  // namespace ts::ui

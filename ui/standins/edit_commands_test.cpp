/*
 * Runs edits and saving against a real PDF in a test folder, first along a path where they succeed
 * and then where they are refused.
 */
#include "ui/standins/edit_commands.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/document_edit.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/opening.hpp"
#include "ui/testing/documents.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Binary mode keeps the bytes exact, as the save test compares them and their count.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(EditCommands, EditUndoRedoAndSaveGoThroughTheEngine) {
    TestFolder folder;
    const std::string path = testing::write_pdf(folder.path() / "doc.pdf", 2);
    const std::string original = read_all(path);
    App app = default_app();
    open_paths(app, path);
    ASSERT_EQ(app.tabs.size(), 1u);
    // Looks the session up again at each use, so no check relies on a result from before an edit
    // or undo.
    const auto session = [&] { return tab_session(app, 0); };

    ASSERT_TRUE(apply_edit(app, engine::edits::SetInfo{"Title", "Changed"}));
    EXPECT_TRUE(session()->dirty);
    EXPECT_TRUE(tab_has_unsaved_changes(app, 0));
    undo(app);
    EXPECT_FALSE(session()->dirty);
    // Redo brings the edit back, so the save below has a change to write.
    redo(app);
    EXPECT_TRUE(session()->dirty);

    ASSERT_TRUE(save_tab_command(app, 0, false));
    EXPECT_FALSE(tab_has_unsaved_changes(app, 0));
    const std::string saved = read_all(path);
    EXPECT_GT(saved.size(), original.size());
    // Compares the first original.size() bytes of the saved file with the whole old file.
    EXPECT_EQ(saved.compare(0, original.size(), original), 0)
        << "an update is appended to the old bytes";
    EXPECT_NE(saved.find("Changed"), std::string::npos);
    EXPECT_EQ(app.notice.notice, "Saved doc.pdf") << "nothing went wrong";
}

TEST(EditCommands, RefusedEditIsExplainedAndChangesNothing) {
    TestFolder folder;
    App app = default_app();
    open_paths(app, testing::write_pdf(folder.path() / "doc.pdf"));
    ASSERT_EQ(app.tabs.size(), 1u);
    // The empty key makes this edit unacceptable, and the refusal must leave a notice but no
    // unsaved change.
    EXPECT_FALSE(apply_edit(app, engine::edits::SetInfo{"", "x"}));
    EXPECT_TRUE(app.notice.notice);
    EXPECT_FALSE(tab_has_unsaved_changes(app, 0));
    // Without a file to write to, saving waits for the save dialog.
    App empty = default_app();
    EXPECT_FALSE(save_tab_command(empty, 0, false));
}

}  // namespace
}  // namespace ts::ui

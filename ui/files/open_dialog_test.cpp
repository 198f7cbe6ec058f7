// The Open dialog's continuation for a command that needs a document.
#include "ui/files/open_dialog.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ui/app/app.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Calls the continuation directly, without a dialog. The second path must leave no entry, which
// the count of one proves.
TEST(FilePicker, APickForACommandOpensTheFirstFileThenRunsIt) {
    TestFolder folder;
    const std::string path = (folder.path() / "a.pdf").string();
    std::ofstream(path) << "%PDF-1.4\n%%EOF\n";
    AppFrames frames;
    frames.start();
    open_picked_file_then_run("view.zoom_in")(area_scope(frames.app), {path, "/other.pdf"});
    // An assertion, because the lines below index the first entry.
    ASSERT_EQ(frames.app.opening.pending_opens.size(), 1u);
    EXPECT_EQ(frames.app.opening.pending_opens[0].path, path);
    // Shows that the command waits with the open, not that it has run.
    EXPECT_EQ(frames.app.opening.pending_opens[0].after_command, "view.zoom_in");
}

}  // namespace
}  // namespace ts::ui

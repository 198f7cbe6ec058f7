/*
 * Runs dialogs end to end against a shell script named zenity, and checks the argument list and
 * the output parsing directly. A test puts the fake program on PATH, starts the app's frames, asks
 * for a dialog and polls the busy flag in the shared FileLists. Once the flag is clear,
 * close_file_picker waits for the dialog's thread, and a single frame then takes the queued pick
 * and runs its continuation. That order matters, because a frame run straight after the flag
 * clears could come before the pick is queued.
 */
#include "ui/files/file_picker.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// Puts a fake dialog program first on the search path for one test.
class FakeDialogProgram {
  public:
    explicit FakeDialogProgram(const std::string& script) {
        const fs::path program = folder_.path() / "zenity";
        // The temporary stream closes at the end of this statement. The script must not be open
        // for writing when it is started, or Linux refuses to run it.
        std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
        // A file made by ofstream has no execute permission; owner_all adds it.
        fs::permissions(program, fs::perms::owner_all);
        // The old value is copied into a string because setenv may change the storage that getenv
        // points to.
        old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (folder_.path().string() + ":" + old_path_).c_str(), 1);
    }
    // The dialog's thread is ended before PATH changes back. folder_ is destroyed after this body,
    // so the script's folder object outlives the dialog.
    ~FakeDialogProgram() {
        close_file_picker();
        ::setenv("PATH", old_path_.c_str(), 1);
    }
    const fs::path& folder() const { return folder_.path(); }

  private:
    TestFolder folder_;
    std::string old_path_;
};

// Waits until the open dialog has ended (at most 60 s), without a frame.
void wait_until_closed(AppFrames& frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (frames.app.transfers.file_lists->file_dialog_open &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop also ends at the deadline, so this check tells a closed dialog from a timeout.
    EXPECT_FALSE(frames.app.transfers.file_lists->file_dialog_open);
}

// Runs frames until the dialog's thread is done and its pick taken.
void frames_until_closed(AppFrames& frames) {
    wait_until_closed(frames);
    close_file_picker();  // the thread clears the flag before it queues its pick
    // The thread is done by now, so its pick is already in the list and one frame is enough.
    frames.frame();
}

TEST(FilePicker, ArgumentsAreAListWithoutAShell) {
    FileDialogOptions filters;
    filters.filters = {{"PDF", {"pdf"}}, {"Images", {"png", "jpg"}}};
    // A shell would act on the semicolon and the tilde; here the title must arrive as one
    // unchanged argument.
    filters.title = "Open; rm -rf ~";
    FileDialogOptions start;
    // The expected argument ends in a slash that is not given here, so that "me" reads as the
    // folder to start in and not as a file to select.
    start.starting_directory = "/home/me";
    FileDialogOptions titled;
    titled.title = "Pin a folder to Home";
    FileDialogOptions suggested;
    suggested.suggested_name = "notes.txt";
    // The lists are compared whole, so they also fix the order: title, then the flags of the
    // dialog kind, then the file name or filters. Without a title no --title argument appears, and
    // each filter is one argument with its extensions joined, as in "*.png *.jpg".
    const struct {
        FileDialogRequest request;
        std::vector<std::string> argv;
    } cases[] = {
        {{FileDialogKind::OpenFiles, filters},
         {"zenity", "--file-selection", "--title=Open; rm -rf ~", "--multiple", "--separator=\n",
          "--file-filter=PDF | *.pdf", "--file-filter=Images | *.png *.jpg"}},
        {{FileDialogKind::OpenFile, start}, {"zenity", "--file-selection", "--filename=/home/me/"}},
        {{FileDialogKind::PickFolder, titled},
         {"zenity", "--file-selection", "--title=Pin a folder to Home", "--directory"}},
        {{FileDialogKind::SaveFile, suggested},
         {"zenity", "--file-selection", "--save", "--confirm-overwrite", "--filename=notes.txt"}},
    };
    for (const auto& c : cases) EXPECT_EQ(picker_arguments(c.request), c.argv);
}

TEST(FilePicker, OutputBecomesPaths) {
    using Paths = std::vector<std::string>;
    // Only one final newline is dropped for a single result: "/tmp/ends in newline\n\n" keeps the
    // newline that belongs to the name. Output that is empty or just a newline gives no path at
    // all, not one empty path.
    const struct {
        FileDialogKind kind;
        std::string output;
        Paths paths;
    } cases[] = {
        {FileDialogKind::SaveFile, "/tmp/a.pdf\n", {"/tmp/a.pdf"}},
        {FileDialogKind::SaveFile, "/tmp/two\nlines.pdf\n", {"/tmp/two\nlines.pdf"}},
        {FileDialogKind::OpenFile, "/tmp/ends in newline\n\n", {"/tmp/ends in newline\n"}},
        {FileDialogKind::PickFolder, "/tmp/folder", {"/tmp/folder"}},
        {FileDialogKind::OpenFile, "", {}},
        {FileDialogKind::OpenFile, "\n", {}},
        {FileDialogKind::OpenFiles, "/tmp/a b.pdf\n/tmp/c.pdf\n", {"/tmp/a b.pdf", "/tmp/c.pdf"}},
    };
    for (const auto& c : cases) EXPECT_EQ(picked_paths(c.kind, c.output), c.paths) << c.output;
    EXPECT_EQ(picked_path_to_list(std::nullopt), Paths{});
    EXPECT_EQ(picked_path_to_list("/a"), Paths{"/a"});
}

TEST(FilePicker, ChosenPathsReachTheContinuationOneDialogAtATime) {
    // The sleep keeps the first dialog open while the second request is made. The doubled
    // backslash leaves \n for the shell's printf to turn into a newline.
    FakeDialogProgram program("sleep 0.3; printf '/tmp/a b.pdf\\n/tmp/c.pdf\\n'");
    AppFrames frames;
    frames.start();
    std::vector<std::string> chosen;
    // Continuations run inside a frame on the test's own thread, so chosen needs no lock.
    auto keep = [&](const AreaScope&, const std::vector<std::string>& paths) { chosen = paths; };
    start_file_dialog(frames.app.transfers, frames.app.notice, frames.app.gui_context,
                      {FileDialogKind::OpenFiles, {}}, {}, keep);
    // The flag must be set by the time the call returns, or a second request right after it would
    // not be refused.
    EXPECT_TRUE(frames.app.transfers.file_lists->file_dialog_open);
    EXPECT_FALSE(frames.app.notice.notice);
    start_file_dialog(frames.app.transfers, frames.app.notice, frames.app.gui_context,
                      {FileDialogKind::OpenFiles, {}}, {}, keep);
    EXPECT_EQ(frames.app.notice.notice, std::string(kAnotherDialogOpen));
    frames_until_closed(frames);
    EXPECT_EQ(chosen, (std::vector<std::string>{"/tmp/a b.pdf", "/tmp/c.pdf"}));
}

// The pick of an ended dialog, taken while the next dialog is up, leaves
// that one open: a further request is refused at once rather than waiting
// for the dialog on screen.
TEST(FilePicker, ThePickOfAnEndedDialogLeavesTheNextOneOpen) {
    // Only a dialog titled Wait loops, until a file named release appears beside the script;
    // others answer at once. The loop gives up after 400 rounds of 0.05 s, about 20 s, well within
    // the 60 s that wait_until_closed allows.
    FakeDialogProgram program(
        "case \"$*\" in *--title=Wait*)"
        " i=0; while [ ! -e \"$(dirname \"$0\")/release\" ] && [ $i -lt 400 ];"
        " do sleep 0.05; i=$((i+1)); done;; esac; printf '/tmp/picked.pdf\\n'");
    AppFrames frames;
    frames.start();
    std::vector<std::string> names;
    // The name is copied into the returned continuation, since this parameter is gone by the time
    // a frame runs it.
    const auto keep = [&](std::string name) {
        return [&names, name](const AreaScope&, const std::vector<std::string>&) {
            names.push_back(name);
        };
    };
    start_file_dialog(frames.app.transfers, frames.app.notice, frames.app.gui_context, {}, {},
                      keep("first"));
    // Waiting without a frame leaves the first pick untaken while the second dialog starts.
    wait_until_closed(frames);
    FileDialogRequest waiting{FileDialogKind::OpenFile, {}};
    waiting.options.title = "Wait";
    start_file_dialog(frames.app.transfers, frames.app.notice, frames.app.gui_context, waiting, {},
                      keep("second"));
    EXPECT_FALSE(frames.app.notice.notice);
    frames.frame();
    EXPECT_EQ(names, std::vector<std::string>{"first"});
    EXPECT_TRUE(frames.app.transfers.file_lists->file_dialog_open) << "the second is still up";

    start_file_dialog(frames.app.transfers, frames.app.notice, frames.app.gui_context, {}, {},
                      keep("third"));
    EXPECT_EQ(frames.app.notice.notice, std::string(kAnotherDialogOpen));
    // The empty file ends the second dialog's loop, so its pick can arrive.
    std::ofstream(program.folder() / "release").close();
    frames_until_closed(frames);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
}

// An exit right after a dialog was asked for comes while its program starts,
// before its pid is known: the program is ended all the same, so the join at
// exit does not wait for someone to answer the dialog.
TEST(FilePicker, ClosingWhileTheDialogStartsEndsIt) {
    // With exec, sleep takes over the shell's process, so ending the started pid ends the sleep
    // too instead of leaving it behind as a child.
    FakeDialogProgram program("exec sleep 60");
    AppFrames frames;
    frames.start();
    // Repeating gives the close several chances to land at different moments of the program's
    // start. Each round also needs the flag cleared by the round before.
    for (int round = 0; round < 5; ++round) {
        start_file_dialog(frames.app.transfers, frames.app.notice, frames.app.gui_context, {}, {},
                          [](const AreaScope&, const std::vector<std::string>&) {});
        ASSERT_TRUE(frames.app.transfers.file_lists->file_dialog_open);
        const auto asked = std::chrono::steady_clock::now();
        close_file_picker();
        // Half of the program's 60 s: a close that waited for the sleep to finish would fail here,
        // while a slow machine still has ample time.
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(30)) << round;
        EXPECT_FALSE(frames.app.transfers.file_lists->file_dialog_open) << round;
        frames.frame();
    }
}

// Starts one dialog and runs frames until it has closed: how often its
// continuation ran.
int continuations_of_one_dialog(AppFrames& frames) {
    // The default request below leaves answers_cancel false, so a cancelled dialog adds nothing to
    // the count.
    frames.start();
    int calls = 0;
    start_file_dialog(frames.app.transfers, frames.app.notice, frames.app.gui_context, {}, {},
                      [&](const AreaScope&, const std::vector<std::string>&) { ++calls; });
    frames_until_closed(frames);
    return calls;
}

TEST(FilePicker, CancelledOrMissingDialogs) {
    {
        // Zenity reports Cancel by exit status 1 without output, which must cause neither a call
        // nor a notice.
        FakeDialogProgram program("exit 1");
        AppFrames frames;
        EXPECT_EQ(continuations_of_one_dialog(frames), 0);
        EXPECT_FALSE(frames.app.notice.notice);
    }
    {
        const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
        // With an empty folder as the whole PATH, even an installed zenity is not found.
        TestFolder empty;
        ::setenv("PATH", empty.path().c_str(), 1);
        AppFrames frames;
        // The count is kept so that PATH can be put back before the checks: a failing ASSERT_TRUE
        // leaves the test at once.
        const int calls = continuations_of_one_dialog(frames);
        ::setenv("PATH", old_path.c_str(), 1);
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(frames.app.notice.notice);
        EXPECT_TRUE(frames.app.notice.notice->starts_with("Couldn't open the file dialog: "))
            << *frames.app.notice.notice;
    }
}

}  // namespace
}  // namespace ts::ui

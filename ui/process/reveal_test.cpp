/*
 * Runs the reveal code against small shell scripts instead of a real desktop. A fixture puts its
 * own gdbus and xdg-open at the front of PATH, reveal_in_file_manager starts them, and the tests
 * read back the files the scripts left; a missing file means that the program was not started.
 * PATH belongs to the whole process, so the fixture has to be alive while the reveal runs. The
 * RevealCalls test starts no program: it passes in its own function and follows the failure text
 * from the call's thread to take_messages.
 */
#include "ui/process/reveal.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// Fake gdbus and xdg-open on PATH: each writes its arguments, one a line,
// into a file named after it and exits with the given code.
class FakePrograms {
  public:
    FakePrograms(int gdbus_exit, int xdg_open_exit) : folder_(temp_.path()) {
        write("gdbus", gdbus_exit);
        write("xdg-open", xdg_open_exit);
        old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        // In front, so that the fakes win over installed programs. The old PATH stays behind them
        // because the script of run_on finds `sleep` through it.
        setenv("PATH", (folder_.string() + ":" + old_path_).c_str(), 1);
    }
    ~FakePrograms() { setenv("PATH", old_path_.c_str(), 1); }
    // Makes the program write its process id into "{name}.pid", then wait
    // until it is killed.
    void run_on(const std::string& name) {
        const fs::path script = folder_ / name;
        // `exec` lets sleep take over the shell's process id, so the id noted is that of the
        // process the reveal waits for and the test kills. The stream is a temporary, closed at
        // the end of the statement: the script is complete before anything runs it.
        std::ofstream(script) << "#!/bin/sh\necho $$ > \"" << folder_.string() << "/" << name
                              << ".pid\"\nexec sleep 120\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    std::optional<pid_t> pid(const std::string& program) const {
        std::ifstream in(folder_ / (program + ".pid"));
        pid_t pid = 0;
        if (!(in >> pid)) return std::nullopt;
        return pid;
    }
    // None when the program did not run. An empty argument is an empty line in the file and comes
    // back as an empty string, so the tests see it too.
    std::optional<std::vector<std::string>> arguments(const std::string& program) const {
        std::ifstream in(folder_ / (program + ".args"));
        if (!in) return std::nullopt;
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

  private:
    void write(const std::string& name, int exit_code) {
        const fs::path script = folder_ / name;
        // The shell's printf repeats its format for each argument, and the quoted "$@" keeps an
        // argument with spaces in one piece.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << folder_.string() << "/"
                              << name << ".args\"\nexit " << exit_code << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    // Declared before folder_, which the constructor sets from it: members are initialised in the
    // order of declaration.
    TestFolder temp_;
    fs::path folder_;
    std::string old_path_;
};

// The space becomes %20, the apostrophe %27 and the percent sign %25. A bare apostrophe would end
// the quoted string in the ShowItems argument early. gdbus answers 0 here, so the folder must not
// be opened as well.
TEST(RevealInFileManager, AsksTheFileManagerForTheFileUri) {
    FakePrograms programs(0, 0);
    EXPECT_EQ(reveal_in_file_manager("/home/me/My Files/it's 100%.pdf"), std::nullopt);
    const auto args = programs.arguments("gdbus");
    ASSERT_TRUE(args.has_value());
    const std::vector<std::string> expected = {"call",
                                               "--session",
                                               "--timeout",
                                               "10",
                                               "--dest",
                                               "org.freedesktop.FileManager1",
                                               "--object-path",
                                               "/org/freedesktop/FileManager1",
                                               "--method",
                                               "org.freedesktop.FileManager1.ShowItems",
                                               "['file:///home/me/My%20Files/it%27s%20100%25.pdf']",
                                               ""};
    EXPECT_EQ(*args, expected);
    EXPECT_FALSE(programs.arguments("xdg-open").has_value());
}

// With gdbus ending in 1, xdg-open gets the parent folder, "/srv/docs" for "/srv/docs/a.pdf", and
// its 0 makes the reveal a success. An exit code of 3 within the wait leaves nothing else to try.
TEST(RevealInFileManager, FallsBackToTheFolderThenFails) {
    {
        FakePrograms programs(1, 0);
        EXPECT_EQ(reveal_in_file_manager("/srv/docs/a.pdf"), std::nullopt);
        EXPECT_EQ(programs.arguments("xdg-open"), (std::vector<std::string>{"/srv/docs"}));
    }
    {
        FakePrograms programs(1, 3);
        EXPECT_EQ(reveal_in_file_manager("/srv/docs/a.pdf"),
                  "Could not reveal the file in the system file manager");
    }
}

// Some xdg-open run the file manager in the foreground and end only with it:
// the reveal counts as done without waiting for that, and the process is
// reaped once it ends.
TEST(RevealInFileManager, AnXdgOpenThatStaysIsNotWaitedFor) {
    FakePrograms programs(1, 0);
    programs.run_on("xdg-open");
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(reveal_in_file_manager("/srv/docs/a.pdf"), std::nullopt);
    // Well above the 3 seconds given to xdg-open and well below the 120 the script sleeps, so a
    // slow machine passes and waiting for the script's end does not.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(60));
    const std::optional<pid_t> pid = programs.pid("xdg-open");
    ASSERT_TRUE(pid.has_value());
    const fs::path process = "/proc/" + std::to_string(*pid);
    // An ended process keeps its /proc entry until it is waited for, which is why the entry's
    // disappearance below shows the reaping and not just the end.
    ASSERT_TRUE(fs::exists(process)) << "still running";

    ::kill(*pid, SIGTERM);
    // This object has started no calls. Its reap still finds the process, because the list of
    // programs left running is shared by the whole process.
    RevealCalls calls;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The signal takes effect at some later moment and reap does not block, so one call could come
    // too early.
    while (fs::exists(process) && std::chrono::steady_clock::now() < deadline) {
        calls.reap();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(fs::exists(process)) << "reaped, not left a zombie";
}

TEST(RevealInFileManager, RefusesADoubleQuoteBeforeStartingAnything) {
    FakePrograms programs(0, 0);
    EXPECT_EQ(reveal_in_file_manager("/srv/say \"hi\".pdf"),
              "The file name can't be shown in the file manager");
    EXPECT_FALSE(programs.arguments("gdbus").has_value());
    EXPECT_FALSE(programs.arguments("xdg-open").has_value());
}

TEST(RevealCalls, FailureTextArrivesOnALaterFrame) {
    RevealCalls calls(
        [](const std::string& path) -> std::optional<std::string> { return "failed: " + path; });
    std::atomic<bool> done{false};
    calls.start("/a.pdf", [&] { done = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done);
    // `done` runs after the text was stored, so once the flag is set the text can be taken. Taking
    // empties the list, hence nothing the second time.
    EXPECT_EQ(calls.take_messages(), (std::vector<std::string>{"failed: /a.pdf"}));
    EXPECT_TRUE(calls.take_messages().empty());
}

}  // namespace
}  // namespace ts::ui

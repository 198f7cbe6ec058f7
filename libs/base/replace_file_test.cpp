/*
 * Runs the save functions on real files in folders made fresh under the test directory. Each test
 * prepares a folder, saves into it, then compares the result, the file's bytes and the full list
 * of names, since a temporary file left behind would show only in that list. One test fixes the
 * temporary name key to foresee the names tried, one saves in a child process under a file size
 * limit, and one saves from two threads at once.
 */
#include "base/replace_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "base/temporary_name.hpp"

namespace ts::base {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so a comparison with expected bytes fails
// instead of throwing.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, closed at the end of its statement, so the bytes are written before
// the mode can take write access away. The mode is set exactly, without the umask.
void write_file(const fs::path& path, std::string_view bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, static_cast<fs::perms>(mode));
}

// Follows a symbolic link, so the mode is that of the file behind it; the mask drops the file type
// bits.
mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Lists one level only, names starting with a dot included, so a leftover such as
// ".save.tessolan-..." is seen. What lies in a subfolder needs a call of its own.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Deletes what an earlier case or run left under the same name; the case loop below reuses one
// name and relies on this.
fs::path fresh_folder(const std::string& name) {
    const fs::path folder = fs::path(::testing::TempDir()) / "replace-file" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// umask(2) can't read the mask without setting it, so it is put back at once. For that moment the
// whole process has mask 0: call this only while no other thread creates files.
mode_t process_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Runs in `folder` as the current directory, for targets without a folder part.
class InFolder {
  public:
    // The old folder is stored before the body changes it, which is what the destructor goes back
    // to.
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(previous_); }

  private:
    fs::path previous_;
};

TEST(ReplaceFile, RealFileCases) {
    const std::string nine_chars = "new bytes";
    struct Case {
        std::string label;
        // Prepares the folder and returns the path to save to.
        std::function<fs::path(const fs::path&)> prepare;
        // The error text expected, empty for success.
        std::string error;
        // What the folder holds afterwards.
        std::set<std::string> names;
        // Null where the error and the names already say enough.
        std::function<void(const fs::path&)> check;
    };
    const Case cases[] = {
        {"new target",
         [](const fs::path& f) { return f / "new.pdf"; },
         "",
         {"new.pdf"},
         [&](const fs::path& f) {
             EXPECT_EQ(read_all(f / "new.pdf"), nine_chars);
             // With a umask of 022, the default mode 0666 becomes 0644.
             EXPECT_EQ(mode_of(f / "new.pdf"), 0666 & ~process_umask());
         }},
        {"0640 target replaced, mode kept",
         [](const fs::path& f) {
             // Longer than the new bytes, so writing over it in place without cutting it short
             // would leave a visible tail.
             write_file(f / "old.pdf", "old bytes, longer than the new", 0640);
             return f / "old.pdf";
         },
         "",
         {"old.pdf"},
         [&](const fs::path& f) {
             EXPECT_EQ(read_all(f / "old.pdf"), nine_chars);
             EXPECT_EQ(mode_of(f / "old.pdf"), 0640u);
         }},
        {"0444 target refused before anything is made",
         [](const fs::path& f) {
             write_file(f / "locked.pdf", "old", 0444);
             return f / "locked.pdf";
         },
         std::string(kReadOnlyTargetText),
         {"locked.pdf"},
         [](const fs::path& f) { EXPECT_EQ(read_all(f / "locked.pdf"), "old"); }},
        {"a read-only folder of the target's name is not the read-only refusal",
         [](const fs::path& f) {
             fs::create_directory(f / "dir.pdf");
             // Mode 0500 has no write bit, just like a read-only file; only the regular-file test
             // in replace_file keeps it from that refusal. The rename then fails because a folder
             // is in the way.
             fs::permissions(f / "dir.pdf", fs::perms::owner_read | fs::perms::owner_exec);
             return f / "dir.pdf";
         },
         "Is a directory (os error 21)",
         {"dir.pdf"},
         [](const fs::path& f) { EXPECT_TRUE(fs::is_directory(f / "dir.pdf")); }},
        {"symbolic link kept, its target replaced",
         [](const fs::path& f) {
             fs::create_directory(f / "real");
             write_file(f / "real" / "doc.pdf", "old", 0600);
             // The link's text is relative and is joined to the folder the link is in, giving
             // real/doc.pdf below the case's folder.
             fs::create_symlink("real/doc.pdf", f / "link.pdf");
             return f / "link.pdf";
         },
         "",
         {"real", "link.pdf"},
         [&](const fs::path& f) {
             EXPECT_TRUE(fs::is_symlink(f / "link.pdf"));
             EXPECT_EQ(read_all(f / "real" / "doc.pdf"), nine_chars);
             EXPECT_EQ(mode_of(f / "real" / "doc.pdf"), 0600u);
             // The temporary file is made beside the resolved target, so a leftover would be in
             // this subfolder, where the loop's own listing doesn't look.
             EXPECT_EQ(names_in(f / "real"), std::set<std::string>{"doc.pdf"});
         }},
        {"a dangling link creates the file it names",
         [](const fs::path& f) {
             // The link is followed to made.pdf, where lstat fails; that ends the walk and makes
             // the missing path the target.
             fs::create_symlink("made.pdf", f / "dangling.pdf");
             return f / "dangling.pdf";
         },
         "",
         {"dangling.pdf", "made.pdf"},
         [&](const fs::path& f) { EXPECT_EQ(read_all(f / "dangling.pdf"), nine_chars); }},
        {"bare name goes to the current folder",
         [](const fs::path&) { return fs::path("bare.pdf"); },
         "",
         {"bare.pdf"},
         [&](const fs::path& f) { EXPECT_EQ(read_all(f / "bare.pdf"), nine_chars); }},
        {"200-character name",
         [](const fs::path& f) { return f / std::string(200, 'n'); },
         "",
         {std::string(200, 'n')},
         nullptr},
        {"a folder in the way",
         [](const fs::path& f) {
             fs::create_directory(f / "target");
             return f / "target";
         },
         "Is a directory (os error 21)",
         {"target"},
         nullptr},
        {"a missing folder",
         [](const fs::path& f) { return f / "missing" / "x.pdf"; },
         "No such file or directory (os error 2)",
         {},
         nullptr},
        {"a FIFO is not replaced",
         [](const fs::path& f) {
             // A rename would succeed here and put a plain file in the pipe's place, so the
             // refusal has to come before it.
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0600), 0);
             return f / "pipe";
         },
         std::string(kNotRegularTargetText),
         {"pipe"},
         [](const fs::path& f) { EXPECT_TRUE(fs::is_fifo(f / "pipe")); }},
        {"a link to a FIFO leaves both",
         [](const fs::path& f) {
             // The link is followed first and the pipe behind it is what gets refused, before a
             // temporary file is made.
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0600), 0);
             fs::create_symlink("pipe", f / "link.pdf");
             return f / "link.pdf";
         },
         std::string(kNotRegularTargetText),
         {"pipe", "link.pdf"},
         [](const fs::path& f) { EXPECT_TRUE(fs::is_fifo(f / "pipe")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path folder = fresh_folder("case");
        // Makes the bare-name case land in this folder: a target without a folder part is saved to
        // ".". Leaving the scope goes back before the next round deletes the folder.
        const InFolder in(folder);
        const fs::path target = c.prepare(folder);
        const auto result = replace_file(target, nine_chars);
        if (c.error.empty()) {
            EXPECT_TRUE(result.has_value()) << result.error().text;
        } else {
            // Stops the test here, because reading error() of a successful result is undefined.
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error().text, c.error);
        }
        EXPECT_EQ(names_in(folder), c.names) << "no temporary file is left";
        if (c.check) c.check(folder);
    }
}

TEST(ReplaceFile, ReadOnlyRefusalHasThePermissionKind) {
    const fs::path folder = fresh_folder("read-only");
    write_file(folder / "a.pdf", "old", 0444);
    const auto result = replace_file(folder / "a.pdf", "new");
    ASSERT_FALSE(result.has_value());
    // The read-only refusal carries its own text, so callers need the kind to recognize it as a
    // permission error.
    EXPECT_EQ(result.error().kind, IoError::Kind::PermissionDenied);
}

// With a known key, every name a save will try can be taken beforehand: the
// save then gives up, and the names show which name part it used.
TEST(ReplaceFile, EveryTemporaryNameTakenShowsTheNamePartUsed) {
    // 43 characters of 3 bytes are 129 bytes, one more than the 128 that the plain name of 200
    // letters is cut to. Cutting only between characters leaves 42 of them, 126 bytes.
    std::string euro_43;
    for (int i = 0; i < 43; ++i) euro_43 += "\xE2\x82\xAC";
    const struct {
        std::string file;
        std::string part;
    } cases[] = {
        {"report.pdf", "report.pdf"},
        {std::string(200, 'a'), std::string(128, 'a')},
        {euro_43, euro_43.substr(0, 126)},
        {"caf\xE9.pdf", "save"},
    };
    const TemporaryNameKey key{0x1234, 0x5678};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const fs::path folder = fresh_folder("taken");
        write_file(folder / c.file, "old", 0644);
        // Must match the number of attempts in create_temporary; with fewer names taken, the save
        // would find a free one and succeed.
        for (std::uint64_t attempt = 0; attempt < 16; ++attempt)
            write_file(folder / temporary_file_name(c.part, key, attempt).value(), "", 0644);
        const std::set<std::string> before = names_in(folder);
        // Sixteen temporary names and the target; a smaller count would mean that two names were
        // the same.
        ASSERT_EQ(before.size(), 17u);

        // Set for each case, so that the save tries exactly the names taken above.
        set_temporary_name_key_for_testing(key);
        const auto result = replace_file(folder / c.file, "new");
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, IoError::Kind::AlreadyExists);
        EXPECT_EQ(result.error().text, kNamesTakenText);
        // Files that were there before the save must survive its failure: only a name it created
        // itself is removed.
        EXPECT_EQ(names_in(folder), before);
        EXPECT_EQ(read_all(folder / c.file), "old");
    }
    // The name of the non-UTF-8 target, spelled out once.
    EXPECT_TRUE(temporary_file_name("save", key, 0).value().starts_with(".save.tessolan-"));
}

TEST(ReplaceFile, WritingPastTheFileSizeLimitFailsAndKeepsTheTarget) {
    const fs::path folder = fresh_folder("size-limit");
    const fs::path target = folder / "doc.pdf";
    write_file(target, "old", 0644);
    // The limit is set in a child, so this test process keeps writing freely.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Going over the limit raises SIGXFSZ, which would end the child; once ignored, the write
    // reports EFBIG instead.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        // Status 2 tells a failed setup from a wrong result, which is 1. _exit skips the exit
        // handlers and buffered output the child has copied from the test process.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        // The first 4096 bytes fit, so the write may come back short; the loop in write_whole then
        // tries the rest and gets the error.
        const auto result = replace_file(target, std::string(64 * 1024, 'x'));
        const bool expected = !result && result.error().kind == IoError::Kind::System &&
                              result.error().code == EFBIG &&
                              result.error().text == "File too large (os error 27)";
        ::_exit(expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_all(target), "old");
    EXPECT_EQ(names_in(folder), std::set<std::string>{"doc.pdf"});
}

TEST(ReplaceFile, TwoThreadsSavingIntoOneFolderAllSucceed) {
    const fs::path folder = fresh_folder("threads");
    // Each thread has its own file and its own failure count, so the folder and "shared" are all
    // they compete for.
    auto saver = [&](const std::string& own, int& failures) {
        for (int i = 0; i < 100; ++i) {
            const std::string bytes = own + std::to_string(i);
            if (!replace_file(folder / own, bytes)) ++failures;
            if (!replace_file(folder / "shared", bytes)) ++failures;
        }
    };
    int failures_a = 0;
    int failures_b = 0;
    {
        // Both threads are joined at the end of this block, so the counts and files below are read
        // after the last save. std::ref is needed because a thread copies its arguments.
        std::jthread a(saver, "a", std::ref(failures_a));
        std::jthread b(saver, "b", std::ref(failures_b));
    }
    EXPECT_EQ(failures_a + failures_b, 0);
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"a", "b", "shared"}));
    EXPECT_EQ(read_all(folder / "a"), "a99");
    EXPECT_EQ(read_all(folder / "b"), "b99");
    // The last rename onto "shared" is the final one of either thread, so it holds that thread's
    // round 99, whole and unmixed.
    const std::string shared = read_all(folder / "shared");
    EXPECT_TRUE(shared == "a99" || shared == "b99") << shared;
}

TEST(CreateNewFile, WritesANewFileAndNeverReplacesOne) {
    const fs::path folder = fresh_folder("create-new");
    const fs::path target = folder / "photo.pdf";
    ASSERT_TRUE(create_new_file(target, "first"));
    EXPECT_EQ(read_all(target), "first");

    // A file that appeared after a caller found the name free stays as it is.
    const auto again = create_new_file(target, "second");
    // The move itself refuses a taken name, so no separate check beforehand is needed and none
    // could be outrun.
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, IoError::Kind::AlreadyExists);
    EXPECT_EQ(read_all(target), "first");
    EXPECT_EQ(names_in(folder), std::set<std::string>{"photo.pdf"});  // no temporary left
}

}  // namespace
}  // namespace ts::base

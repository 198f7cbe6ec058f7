/*
 * Checks the path policy, the file reader and the choice of the profile folder, the latter two
 * against real files. The shape tests need only strings. LocalFileTest gives each test a folder of
 * its own, in which it builds files, links and FIFOs before calling the code under test.
 * profile_with takes its variables from a map but uses the real write probe, so only the last test
 * changes the process environment.
 */
#include "engine/local_path.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace ts::engine {
namespace {

namespace fs = std::filesystem;

// The texts are spelled out again because the originals sit in an unnamed namespace that this file
// cannot reach. A change of wording must be made in both places.
constexpr const char* kNetwork = "Network, device and URL paths are disabled in Tessolan Local";
constexpr const char* kStream = "Alternate data streams are disabled in Tessolan Local";
constexpr const char* kDevice = "Reserved device names are disabled in Tessolan Local";
constexpr const char* kKind = "Input must be a regular file up to 128 MiB";

// Many rows come in pairs that differ only in their form. "/home/u/con.pdf" is allowed, while
// "C:/docs/con.txt" is refused; a single backslash is enough to put a whole path under the Windows
// rules, as the last row shows.
TEST(CheckLocalPath, ShapesTable) {
    struct Case {
        // A std::string and not a pointer, because one row holds a zero byte: with the length 7
        // given, all of "a", zero, "b.pdf" is kept, where a pointer would stop after "a".
        std::string path;
        const char* refusal;  // nullptr: allowed
    };
    const Case cases[] = {
        {"C:/docs/a.pdf", nullptr},
        {"C:\\docs\\a.pdf", nullptr},
        {"/home/user/a.pdf", nullptr},
        {"docs/a.pdf", nullptr},
        {"C:/docs/a.pdf:stream", kStream},
        {"docs\\x:y\\a.pdf", kStream},
        {"C:", nullptr},
        {"C:/docs/aux", kDevice},
        {"docs\\aux.pdf", kDevice},
        // Linux names: colons and device names are ordinary.
        {"docs/x:y/a.pdf", nullptr},
        {"Meeting 2024-05-01 10:30/notes.pdf", nullptr},
        {"/srv/aux/report.pdf", nullptr},
        {"/home/u/con.pdf", nullptr},
        {"a:b/aux/nul.pdf", nullptr},
        {"1:/a.pdf", nullptr},
        {"/C:/a.pdf", nullptr},
        {"C:a.pdf", nullptr},
        {"/home/a://b.pdf", kNetwork},
        {"//server/share/a.pdf", kNetwork},
        {"\\\\server\\share\\a.pdf", kNetwork},
        {"//?/C:/a.pdf", kNetwork},
        {"\\\\.\\PhysicalDrive0", kNetwork},
        {"file://a.pdf", kNetwork},
        {"docs/http://x/a.pdf", kNetwork},
        {std::string("a\0b.pdf", 7), kNetwork},
        {"C:/docs/con.txt", kDevice},
        {"C:/docs/NUL", kDevice},
        {"C:/docs/com1.pdf", kDevice},
        {"C:/docs/lpt9", kDevice},
        {"C:/docs/CON .pdf", kDevice},
        {"C:/docs/Com\xC2\xB9.pdf", kDevice},
        {"C:/docs/lpt\xC2\xB3", kDevice},
        {"C:/docs/clock$", kDevice},
        {"C:/docs/CONOUT$.txt", kDevice},
        {"C:/docs/com10.pdf", nullptr},
        {"C:/docs/com0.pdf", nullptr},
        {"C:/docs/console.pdf", nullptr},
        {"C:/docs/co", nullptr},
        {"C:/docs/com\xC2\xB9\xC2\xB9.pdf", nullptr},
        {"/tmp/\xFF\xFE/a.pdf", nullptr},
        {"/tmp/\xC2/con", nullptr},
        {"\\tmp\\\xC2\\con", kDevice},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> refusal = check_local_path(c.path);
        if (c.refusal == nullptr) {
            EXPECT_FALSE(refusal.has_value()) << c.path << ": " << refusal.value_or("");
        } else {
            // With value_or a path that is wrongly allowed fails with a readable "allowed", and no
            // empty optional is read.
            EXPECT_EQ(refusal.value_or("allowed"), c.refusal) << c.path;
        }
    }
}

TEST(CheckLocalPath, LongHostilePathEndsInADecision) {
    std::string path;
    // The pattern is one backslash and two bytes of 0xE0, over and over. Index 4095 is divisible
    // by 3, so the path also ends in a backslash.
    for (int i = 0; i < 4096; ++i) path += (i % 3 == 0) ? "\\" : "\xE0";
    // Only one slash leads, so this is no network path, and each component is at most two bytes
    // long, too short for a device name.
    EXPECT_FALSE(check_local_path(path).has_value());
    EXPECT_EQ(check_local_path("\\\\" + path).value_or("allowed"), kNetwork);
    // The added slash follows the final backslash, which makes an empty component before "aux".
    // The refusal shows that the walk passes it and reaches the end.
    EXPECT_EQ(check_local_path(path + "/aux").value_or("allowed"), kDevice);
    // Without a backslash or a drive letter the components are not examined at all.
    EXPECT_FALSE(check_local_path(std::string(8192, 'a')).has_value());
}

class LocalFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in different
        // processes apart. What an earlier run may have left under the same name is removed first.
        folder_ = fs::temp_directory_path() /
                  ("ts_local_path_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder_ / name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // ftruncate sets the size without writing data, so a file of 128 MiB takes hardly any disk
    // space where the file system supports holes. The checks are EXPECT because ASSERT works only
    // in functions that return void.
    fs::path sparse(const std::string& name, off_t size) {
        const fs::path path = folder_ / name;
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        return path;
    }

    fs::path folder_;
};

TEST_F(LocalFileTest, ReadsARegularFileAndThroughALink) {
    const fs::path file = write("a.pdf", "%PDF-1.7 body");
    const auto bytes = open_local_file_checked(file.string());
    // The streamed text is evaluated only when the assertion fails, so error() is not called on a
    // result that holds bytes.
    ASSERT_TRUE(bytes.has_value()) << bytes.error();
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "%PDF-1.7 body");

    // A link is judged by its target.
    fs::create_symlink(file, folder_ / "link.pdf");
    // The reader opens with O_NOFOLLOW, yet this works because realpath has already replaced the
    // link by its target.
    const auto linked = open_local_file_checked((folder_ / "link.pdf").string());
    ASSERT_TRUE(linked.has_value()) << linked.error();
    EXPECT_EQ(linked->size(), 13u);

    // A size of zero is a success with no bytes, not an error.
    const auto empty = open_local_file_checked(write("empty.pdf", "").string());
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST_F(LocalFileTest, ReadsUnderFoldersWithColonsAndDeviceNames) {
    fs::create_directories(folder_ / "Meeting 10:30" / "aux");
    // The path has no backslash and starts with a slash, so neither the colon nor "aux" nor "con"
    // is held against it.
    const fs::path file = write("Meeting 10:30/aux/con.pdf", "%PDF-1.7 notes");
    const auto bytes = open_local_file_checked(file.string());
    ASSERT_TRUE(bytes.has_value()) << bytes.error();
    EXPECT_EQ(bytes->size(), 14u);
}

TEST_F(LocalFileTest, RefusesWhatIsNoRegularFile) {
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    // A link can be made before its target exists; the folder "sub" follows on the next line.
    fs::create_symlink(folder_ / "sub", folder_ / "dirlink");
    fs::create_directories(folder_ / "sub");
    fs::create_symlink(folder_ / "dangling-target", folder_ / "dangling");

    const auto started = std::chrono::steady_clock::now();
    // kKind is the text of the check before the open. A refusal after the open would carry a
    // different one.
    EXPECT_EQ(open_local_file_checked((folder_ / "fifo").string()).error(), kKind);
    // Nobody writes to the FIFO: returning at all shows it was never opened.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));

    // Both devices exist on any usual Linux system. Reading the first would never come to an end,
    // so it has to be refused by its kind.
    EXPECT_EQ(open_local_file_checked("/dev/zero").error(), kKind);
    EXPECT_EQ(open_local_file_checked("/dev/null").error(), kKind);
    EXPECT_EQ(open_local_file_checked((folder_ / "sub").string()).error(), kKind);
    EXPECT_EQ(open_local_file_checked((folder_ / "dirlink").string()).error(), kKind);
    // realpath already fails on a link without a target, so the system's text comes back and not
    // kKind.
    EXPECT_EQ(open_local_file_checked((folder_ / "dangling").string()).error(),
              "No such file or directory");
    EXPECT_EQ(open_local_file_checked((folder_ / "missing.pdf").string()).error(),
              "No such file or directory");
    // The refusal comes from the text of the path alone: a lookup of this file would have given
    // the system's error instead.
    EXPECT_EQ(open_local_file_checked("C:/docs/a.pdf:x").error(), kStream);
}

TEST_F(LocalFileTest, SizeLimitIsInclusive) {
    // 128 times 1,048,576 is 134,217,728. This size is read in full, and one byte more is refused
    // before the file is opened.
    const auto at_limit = open_local_file_checked(sparse("limit.pdf", 134'217'728).string());
    ASSERT_TRUE(at_limit.has_value()) << at_limit.error();
    EXPECT_EQ(at_limit->size(), kLocalFileLimit);

    EXPECT_EQ(open_local_file_checked(sparse("over.pdf", 134'217'729).string()).error(), kKind);
}

// Sizes on both sides of the size from which a fresh buffer is backed in
// one request before the read: every byte arrives, in order.
TEST_F(LocalFileTest, LargeFilesArriveWhole) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    for (const std::size_t size : {4 * kMiB - 2, 4 * kMiB - 1, 4 * kMiB, 9 * kMiB + 123}) {
        SCOPED_TRACE(size);
        std::string written(size, '\0');
        // The values stay below 251 and so fit a byte. The term i / 4096 adds one more step per
        // block: byte 0 is 0, byte 1 is 131 and byte 4096 is 190, so a block that arrives twice or
        // in the wrong place is noticed.
        for (std::size_t i = 0; i < size; ++i)
            written[i] = static_cast<char>((i * 131 + i / 4096) % 251);
        const auto bytes = open_local_file_checked(write("large.pdf", written).string());
        ASSERT_TRUE(bytes.has_value()) << bytes.error();
        ASSERT_EQ(bytes->size(), size);
        // EXPECT_TRUE on the comparison keeps a mismatch from printing megabytes of data.
        EXPECT_TRUE(std::string(bytes->begin(), bytes->end()) == written);
    }
}

std::optional<fs::path> profile_with(const std::map<std::string, std::string>& variables,
                                     std::optional<fs::path> executable_folder) {
    ProfileSources sources;
    // The map tells an unset variable from an empty one, which the rows with an empty
    // TESSOLAN_LOCAL_PROFILE_DIR need. The reference stays valid because sources does not outlive
    // this call.
    sources.variable = [&variables](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
    sources.executable_folder = std::move(executable_folder);
    sources.writable = [](const fs::path& folder) {
        return probe_writable_folder(folder).has_value();
    };
    return profile_folder_from(sources);
}

// Each folder stands for one place of the executable: with a proper marker, with a folder as
// marker, with a link as marker, and with a file where "Data" should be. Only the first may lead
// to the portable folder.
TEST_F(LocalFileTest, ProfileFolderRules) {
    const fs::path marked = folder_ / "marked";
    const fs::path folder_marker = folder_ / "folder-marker";
    const fs::path link_marker = folder_ / "link-marker";
    const fs::path data_file = folder_ / "data-file";
    fs::create_directories(marked);
    fs::create_directories(data_file);
    std::ofstream(data_file / "TessolanLocal.portable") << "";
    // The marker here is valid, but the probe cannot make a folder of this name, so the choice
    // moves on.
    std::ofstream(data_file / "Data") << "not a folder";
    fs::create_directories(folder_marker / "TessolanLocal.portable");
    fs::create_directories(link_marker);
    std::ofstream(marked / "TessolanLocal.portable") << "";
    fs::create_symlink(marked / "TessolanLocal.portable", link_marker / "TessolanLocal.portable");

    struct Case {
        std::map<std::string, std::string> variables;
        std::optional<fs::path> executable_folder;
        std::optional<fs::path> expected;
    };
    // The rows follow the order of the choices. In the first the variable beats a valid marker; in
    // the third it is empty, and the marker beats LOCALAPPDATA. Without an executable folder the
    // portable step is skipped.
    const Case cases[] = {
        {{{"TESSOLAN_LOCAL_PROFILE_DIR", "/p"}, {"LOCALAPPDATA", "/l"}}, marked, fs::path("/p")},
        {{{"TESSOLAN_LOCAL_PROFILE_DIR", ""}, {"LOCALAPPDATA", "/l"}},
         std::nullopt,
         fs::path("/l/TessolanLocal")},
        {{{"TESSOLAN_LOCAL_PROFILE_DIR", ""}, {"LOCALAPPDATA", "/l"}}, marked, marked / "Data"},
        {{{"LOCALAPPDATA", "/l"}}, folder_marker, fs::path("/l/TessolanLocal")},
        // A "Data" that cannot be written keeps the settings in the user folder.
        {{{"LOCALAPPDATA", "/l"}}, data_file, fs::path("/l/TessolanLocal")},
        {{{"LOCALAPPDATA", "/l"}}, link_marker, fs::path("/l/TessolanLocal")},
        {{{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, std::nullopt, fs::path("/x/TessolanLocal")},
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}},
         std::nullopt,
         fs::path("/h/.local/share/TessolanLocal")},
        {{{"HOME", "/h"}}, folder_ / "no-such-folder", fs::path("/h/.local/share/TessolanLocal")},
        {{}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(profile_with(c.variables, c.executable_folder), c.expected)
            << c.expected.value_or("nothing");
    }
}

TEST(ProfileFolder, EnvironmentVariableWins) {
    ::setenv("TESSOLAN_LOCAL_PROFILE_DIR", "/tmp/ts-profile-check", 1);
    // The folder need not exist: a path from the variable is returned without being created or
    // probed.
    EXPECT_EQ(profile_folder(), fs::path("/tmp/ts-profile-check"));
    ::unsetenv("TESSOLAN_LOCAL_PROFILE_DIR");
}

}  // namespace
}  // namespace ts::engine

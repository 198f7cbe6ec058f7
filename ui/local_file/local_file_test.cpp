// Opening and reading chosen files under the local-file rules.
#include "ui/local_file/local_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "engine/local_path.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// A sparse file: its size without writing its bytes.
fs::path sized_file(const fs::path& path, std::uint64_t size) {
    const base::OwnedFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
    // this function has to return a path.
    EXPECT_TRUE(fd.valid());
    EXPECT_EQ(::ftruncate(fd.get(), static_cast<off_t>(size)), 0);
    return path;
}

TEST(LocalFile, OpeningTestsThePathAndTheFile) {
    TestFolder folder;
    const fs::path& f = folder.path();
    std::ofstream(f / "small.pdf") << "%PDF";
    const std::string refused(kNotRegularLocalFile);
    const struct {
        std::string label;
        // Runs only when the loop reaches its case, so each file, pipe or link is made just before
        // it is opened. small.pdf is written beforehand because a link case points at it.
        std::function<std::string()> prepare;  // the path to open
        std::string error;                     // empty: opens
        std::uint64_t size = 0;
    } cases[] = {
        {"exactly 128 MiB",
         [&] { return sized_file(f / "limit.pdf", engine::kLocalFileLimit).string(); }, "",
         engine::kLocalFileLimit},
        {"one byte more",
         [&] { return sized_file(f / "over.pdf", engine::kLocalFileLimit + 1).string(); }, refused},
        {"a folder", [&] { return f.string(); }, refused},
        {"a FIFO, refused without blocking",
         [&] {
             // Nothing ever opens the writing end, so a plain blocking open for reading would hang
             // the test here.
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0600), 0);
             return (f / "pipe").string();
         },
         refused},
        {"a device", [] { return std::string("/dev/zero"); }, refused},
        {"a link judged by its target",
         [&] {
             // The expected size of 4 is that of the target's "%PDF"; the link's own size would be
             // the length of the path it holds.
             fs::create_symlink(f / "small.pdf", f / "link.pdf");
             return (f / "link.pdf").string();
         },
         "", 4},
        {"a link to a folder",
         [&] {
             fs::create_directory_symlink(f, f / "folder-link");
             return (f / "folder-link").string();
         },
         refused},
        {"a path that is not UTF-8", [&] { return (f / "caf\xE9.pdf").string(); },
         "The path is not Unicode"},
        {"a network path", [] { return std::string("//server/share/a.pdf"); },
         "Network, device and URL paths are disabled in Tessolan Local"},
        {"a missing file", [&] { return (f / "missing.pdf").string(); },
         "No such file or directory (os error 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto opened = open_local_file(c.prepare());
        if (!c.error.empty()) {
            ASSERT_FALSE(opened.has_value());
            EXPECT_EQ(opened.error().text, c.error);
            continue;
        }
        ASSERT_TRUE(opened.has_value()) << opened.error().text;
        struct stat info {};
        ASSERT_EQ(::fstat(opened->get(), &info), 0);
        EXPECT_EQ(static_cast<std::uint64_t>(info.st_size), c.size);
        // Seeking by 0 from the current position reports the offset without moving it.
        EXPECT_EQ(::lseek(opened->get(), 0, SEEK_CUR), 0) << "positioned at the start";
        // F_GETFL also returns status flags such as O_NONBLOCK, so the access mode has to be
        // masked out before comparing.
        EXPECT_EQ(::fcntl(opened->get(), F_GETFL) & O_ACCMODE, O_RDONLY);
        // Close-on-exec belongs to the descriptor and not to the open file, hence F_GETFD here.
        EXPECT_NE(::fcntl(opened->get(), F_GETFD) & FD_CLOEXEC, 0);
    }
}

// Covers read_local_file, whose refusals for size and file type are worded differently from those
// of open_local_file.
TEST(LocalFile, ReadingRefusesBeforeReadingAndNeverBlocks) {
    TestFolder folder;
    const fs::path& f = folder.path();
    ASSERT_EQ(::mkfifo((f / "pipe").c_str(), 0600), 0);
    // Unlike the table above, the paths are computed while this one is built, so the oversized
    // file exists before the loop starts. The non-Unicode file is never created: byte E9 announces
    // a three-byte UTF-8 sequence but a dot follows, and the path is refused for that alone.
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {sized_file(f / "over.pdf", engine::kLocalFileLimit + 1).string(),
         "Input must be a regular file up to 128 MiB"},
        {(f / "pipe").string(), "Input must be a regular file up to 128 MiB"},
        {(f / "caf\xE9.pdf").string(), "The path is not Unicode"},
    };
    for (const auto& c : cases) {
        const auto read = read_local_file(c.path);
        ASSERT_FALSE(read.has_value()) << c.path;
        EXPECT_EQ(read.error(), c.error) << c.path;
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(f / "a.pdf") << "%PDF-1.7";
    const auto read = read_local_file((f / "a.pdf").string());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(read->begin(), read->end()), "%PDF-1.7");
}

}  // namespace
}  // namespace ts::ui

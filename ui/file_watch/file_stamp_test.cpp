/*
 * Checks stamps against real files in a temporary folder and path comparison against a table of
 * text pairs. The stamp tests cover which kinds of file have one and which changes alter it; the
 * path test needs none of its files to exist.
 */
#include "ui/file_watch/file_stamp.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

TEST(FileStamp, OnlyRegularFilesHaveStamps) {
    TestFolder folder;
    const fs::path file = folder.path() / "a.pdf";
    std::ofstream(file) << "12345";
    fs::create_symlink(file, folder.path() / "link.pdf");
    // The target is never created, so following this link finds nothing and there is no stamp.
    fs::create_symlink(folder.path() / "gone.pdf", folder.path() / "dangling.pdf");
    fs::create_directory(folder.path() / "dir");
    fs::create_symlink(folder.path() / "dir", folder.path() / "dir-link");
    // A FIFO can be examined without being opened, so the test does not wait for a writer.
    ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);

    const struct {
        const char* name;
        bool has_stamp;
    } cases[] = {{"a.pdf", true},     {"link.pdf", true}, {"dangling.pdf", false}, {"dir", false},
                 {"dir-link", false}, {"fifo", false},    {"missing.pdf", false}};
    for (const auto& c : cases) {
        // The size is checked only where a stamp exists; through the link it is the target's 5
        // bytes, not the length of the link's own text.
        const auto stamp = read_path_stamp((folder.path() / c.name).string());
        EXPECT_EQ(stamp.has_value(), c.has_stamp) << c.name;
        if (stamp) {
            EXPECT_EQ(stamp->size, 5u) << c.name;
        }
    }
    EXPECT_FALSE(read_path_stamp(""));
    // Whole stamps are compared here, so the times must come from the target as well as the size.
    EXPECT_EQ(read_path_stamp((folder.path() / "link.pdf").string()),
              read_path_stamp(file.string()));
}

TEST(FileStamp, ChangesWithSizeAndWriteTime) {
    TestFolder folder;
    const fs::path file = folder.path() / "a.pdf";
    std::ofstream(file) << "one";
    const auto first = read_path_stamp(file.string());
    ASSERT_TRUE(first);
    EXPECT_TRUE(stamps_equal(*first, *read_path_stamp(file.string())));

    // Moving the write time back by 10 s leaves the content alone, which shows that equal size is
    // not enough for equal stamps. It also shows that an older time counts as a change.
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(10));
    const auto touched = read_path_stamp(file.string());
    ASSERT_TRUE(touched);
    EXPECT_EQ(touched->size, first->size);
    EXPECT_FALSE(stamps_equal(*first, *touched));

    std::ofstream(file, std::ios::app) << "more";
    // Three bytes of "one" and four of "more" make 7.
    EXPECT_EQ(read_path_stamp(file.string())->size, 7u);
}

TEST(FileStamp, SamePathByLexicalForm) {
    const std::string cwd = fs::current_path().string();
    // The pairs marked false fix what is not normalized: letter case, a trailing space, and the
    // backslash, which is an ordinary character of a name here.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"/tmp/a.pdf", "/tmp/a.pdf", true},
        {"/tmp/./a.pdf", "/tmp/a.pdf", true},
        {"/tmp/x/../a.pdf", "/tmp/a.pdf", true},
        {"/tmp//a.pdf", "/tmp/a.pdf", true},
        {"/tmp/", "/tmp", true},
        {"/../tmp/a.pdf", "/tmp/a.pdf", true},
        {"/tmp/A.pdf", "/tmp/a.pdf", false},
        {"/TMP/a.pdf", "/tmp/a.pdf", false},
        {"/tmp\\a.pdf", "/tmp/a.pdf", false},
        {"/tmp/a\\..\\b.pdf", "/tmp/b.pdf", false},
        {"a.pdf", "./a.pdf", true},
        {"/tmp/a.pdf ", "/tmp/a.pdf", false},
    };
    for (const auto& c : cases) EXPECT_EQ(same_file_path(c.a, c.b), c.same) << c.a << " | " << c.b;
    // The relative side is completed with the current folder, so the expected text is built from
    // the same folder.
    EXPECT_TRUE(same_file_path("b.pdf", cwd + "/b.pdf"));
    EXPECT_TRUE(same_file_path("sub/../b.pdf", cwd + "/b.pdf"));
    EXPECT_EQ(absolute_path_text("/"), "/");
    // The third ".." finds no name left to remove, and the empty result is written as the root.
    EXPECT_EQ(absolute_path_text("/a/b/../../.."), "/");
}

}  // namespace
}  // namespace ts::ui

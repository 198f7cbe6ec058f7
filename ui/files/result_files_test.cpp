#include "ui/files/result_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WriteExportFile, PlainNamesOnlyAndNothingReplaced) {
    TestFolder folder;
    const std::string dir = folder.path().string();
    const std::string bytes = "page";
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    struct Case {
        std::string name;
        std::optional<std::string> refused;
    };
    const std::vector<Case> cases{
        {"Report_page_1.png", std::nullopt},
        {"../x", "../x: the name is not a plain file name"},
        {"a/b", "a/b: the name is not a plain file name"},
        {"", ": the name is not a plain file name"},
    };
    for (const Case& c : cases) EXPECT_EQ(write_export_file(dir, c.name, data), c.refused) << c.name;
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "x")) << "nothing above";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a"));

    // A name already taken keeps its file; the new one gets the next free name.
    const std::string other = "other";
    EXPECT_EQ(write_export_file(dir, "Report_page_1.png",
                                {reinterpret_cast<const std::uint8_t*>(other.data()), other.size()}),
              std::nullopt);
    EXPECT_EQ(file_text(folder.path() / "Report_page_1.png"), "page");
    EXPECT_EQ(file_text(folder.path() / "Report_page_1 (2).png"), "other");
}

TEST(WriteExportFile, AnUnwritableFolderSaysWhyAndLeavesNoFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TestFolder folder;
    const auto locked = folder.path() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    const std::string bytes = "page";
    const auto failed = write_export_file(
        locked.string(), "a.txt",
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->starts_with("a.txt: ")) << *failed;
    EXPECT_TRUE(std::filesystem::is_empty(locked)) << "no partial file left";
}

}  // namespace
}  // namespace ts::ui

#include "base/replace_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace ts::base {
namespace {

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(ReplaceFile, WritesNewBytesAndLeavesNoTemporaryFile) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "replace-file" / "sub";
    std::filesystem::remove_all(folder.parent_path());
    const std::filesystem::path file = folder / "a.pdf";
    ASSERT_TRUE(replace_file(file, "first", 0600).has_value());
    ASSERT_TRUE(replace_file(file, std::string("second\0bytes", 12), 0600).has_value());
    EXPECT_EQ(read_all(file), std::string("second\0bytes", 12));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u) << "created with the mode asked for";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(ReplaceFile, AFailedWriteKeepsTheOldFile) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "replace-file-dir";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "target");  // a folder cannot be replaced by a file
    const auto result = replace_file(folder / "target", "bytes", 0644);
    ASSERT_FALSE(result.has_value());
    EXPECT_NE(result.error().find("target"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "target"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

}  // namespace
}  // namespace ts::base

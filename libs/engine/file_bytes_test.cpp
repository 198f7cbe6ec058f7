#include "engine/file_bytes.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/owned_fd.hpp"

namespace ts::engine {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 40;
constexpr std::size_t kKiB = 1024;

// Bytes that differ from their neighbours and repeat only after many pages,
// so a chunk lost, doubled or misplaced shows.
std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4093) % 251);
    return bytes;
}

class FileBytesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = fs::temp_directory_path() /
                ("ts_file_bytes_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove(path_); }

    // The file's bytes as read_file_bytes gives them, told the file is
    // `expected` bytes long.
    std::expected<std::string, std::string> read(const std::string& written, std::uint64_t expected,
                                                 std::uint64_t limit = kNoLimit) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << written;
        const base::OwnedFd file(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
        auto bytes = read_file_bytes(file.get(), expected, limit);
        if (!bytes) return std::unexpected(bytes.error());
        return std::string(bytes->begin(), bytes->end());
    }

    fs::path path_;
};

// Sizes around the staging buffer's 128 KiB and its multiples.
TEST_F(FileBytesTest, EveryByteArrivesInOrder) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, 4 * kKiB + 1, 128 * kKiB - 1, 128 * kKiB, 128 * kKiB + 1,
          256 * kKiB - 1, 256 * kKiB, 256 * kKiB + 1, 768 * kKiB + 4095, 5 * 1024 * kKiB + 17}) {
        SCOPED_TRACE(size);
        const std::string written = patterned(size);
        const auto bytes = read(written, size);
        ASSERT_TRUE(bytes.has_value()) << bytes.error();
        ASSERT_EQ(bytes->size(), size);
        EXPECT_TRUE(*bytes == written);
    }
}

// The size looked at first is only a guess: a file that grew since is read
// to its end, one that shrank ends where it ends.
TEST_F(FileBytesTest, FileThatChangedSinceItWasLookedAt) {
    struct Case {
        std::size_t actual;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {600 * kKiB + 3, 0}, {600 * kKiB + 3, 10}, {5 * 1024 * kKiB, 256 * kKiB},
        {1000, 600 * kKiB},  {0, 5 * 1024 * kKiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.actual << " bytes, expected " << c.expected);
        const std::string written = patterned(c.actual);
        const auto bytes = read(written, c.expected);
        ASSERT_TRUE(bytes.has_value()) << bytes.error();
        ASSERT_EQ(bytes->size(), c.actual);
        EXPECT_TRUE(*bytes == written);
    }
}

// However the file grew, no more than `limit` bytes are read, and they are
// the file's first ones.
TEST_F(FileBytesTest, StopsAtTheLimit) {
    struct Case {
        std::size_t actual;
        std::uint64_t expected;
        std::uint64_t limit;
    };
    const Case cases[] = {
        {600 * kKiB, 600 * kKiB, 300 * kKiB + 5},
        {600 * kKiB, 10, 256 * kKiB},
        {600 * kKiB, 10, 256 * kKiB + 1},
        {100, 100, 1},
        {100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.actual << " bytes, limit " << c.limit);
        const std::string written = patterned(c.actual);
        const auto bytes = read(written, c.expected, c.limit);
        ASSERT_TRUE(bytes.has_value()) << bytes.error();
        EXPECT_TRUE(*bytes == written.substr(0, c.limit));
    }
}

TEST_F(FileBytesTest, FailedReadGivesTheSystemsText) {
    const base::OwnedFd folder(::open(fs::temp_directory_path().c_str(), O_RDONLY | O_CLOEXEC));
    const auto from_folder = read_file_bytes(folder.get(), 0, kNoLimit);
    ASSERT_FALSE(from_folder.has_value());
    EXPECT_EQ(from_folder.error(), "Is a directory");

    std::ofstream(path_) << "bytes";
    const base::OwnedFd write_only(::open(path_.c_str(), O_WRONLY | O_CLOEXEC));
    const auto from_write_only = read_file_bytes(write_only.get(), 5, kNoLimit);
    ASSERT_FALSE(from_write_only.has_value());
    EXPECT_EQ(from_write_only.error(), "Bad file descriptor");
}

}  // namespace
}  // namespace ts::engine

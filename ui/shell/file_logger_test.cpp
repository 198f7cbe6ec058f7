/*
 * Checks the log line format, the file names, early buffering, the size cap, rotation, open
 * failures, filtering and panic reports. Most tests build their own FileLogger with the echo off,
 * write into a temporary folder and read the file back, so no process-wide logger is needed. The
 * panic tests go through the global functions instead and look at standard error.
 */
#include "ui/shell/file_logger.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using base::LogLevel;
namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// FileLogger can be neither copied nor moved; returning the temporary works because it is
// constructed directly in the caller's variable.
FileLogger quiet_logger(std::uint64_t cap = kLogFileCap) {
    return FileLogger(parse_log_filter("trace"), cap, /*echo_to_stderr=*/false);
}

TEST(LogLine, Format) {
    using namespace std::chrono;
    const auto time =
        sys_days{year{2026} / 3 / 7} + hours{9} + minutes{5} + seconds{3} + milliseconds{42};
    EXPECT_EQ(format_log_line(time, LogLevel::info, "main", "tessolan", "hello"),
              "2026-03-07T09:05:03.042Z INFO  [main] tessolan: hello\n");
    EXPECT_EQ(format_log_line(time, LogLevel::error, "?", "t", "two\n\n"),
              "2026-03-07T09:05:03.042Z ERROR [?] t: two\n\n")
        << "one trailing line break is removed";
    // Five hours before the epoch is clamped to the epoch, not shown as a time in 1969.
    const auto before_1970 = system_clock::time_point(-hours{5});
    EXPECT_TRUE(format_log_line(before_1970, LogLevel::warn, "main", "t", "x")
                    .starts_with("1970-01-01T00:00:00.000Z WARN  "));
}

TEST(LogFileName, Numbers) {
    EXPECT_EQ(log_file_name(0), "tessolan.log");
    EXPECT_EQ(log_file_name(1), "tessolan.1.log");
    EXPECT_EQ(log_file_name(2), "tessolan.2.log");
}

TEST(FileLogger, EarlyBufferKeeps512LinesThenCountsDrops) {
    TestFolder folder;
    FileLogger logger = quiet_logger();
    for (int i = 0; i < 513; ++i) logger.write_line(fmt::format("line {}\n", i));
    EXPECT_EQ(logger.early_line_count(), 512u);
    EXPECT_EQ(logger.dropped(), 1u);
    ASSERT_EQ(logger.open_file(folder.path() / "logs", nullptr), "");
    logger.write_line("after\n");
    const std::string text = read_file(folder.path() / "logs" / "tessolan.log");
    EXPECT_TRUE(text.starts_with("line 0\n"));
    // One search pins the order: last buffered line, drop notice, then the line written after
    // opening.
    EXPECT_NE(text.find("line 511\n1 earlier log lines were dropped before the log file was "
                        "opened\nafter\n"),
              std::string::npos);
    EXPECT_EQ(text.find("line 512"), std::string::npos);
    // Writing the notice resets the count.
    EXPECT_EQ(logger.dropped(), 0u);
}

TEST(FileLogger, CapAtExactlySixteenMebibytes) {
    TestFolder folder;
    FileLogger logger = quiet_logger();
    ASSERT_EQ(logger.open_file(folder.path(), nullptr), "");
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 15; ++i) logger.write_line(block);
    // Fifteen blocks make 15,728,640 bytes, and these 1,048,575 bring the total to 16,777,215, one
    // short of the cap.
    logger.write_line(std::string((1 << 20) - 1, 'y'));
    EXPECT_EQ(logger.written(), kLogFileCap - 1);
    logger.write_line("z");  // brings it to exactly 16,777,216 bytes
    EXPECT_FALSE(logger.disabled());
    EXPECT_EQ(logger.written(), kLogFileCap);
    logger.write_line("w");  // would make 16,777,217
    EXPECT_TRUE(logger.disabled());
    logger.write_line("later\n");
    const std::string text = read_file(folder.path() / "tessolan.log");
    // The file holds the full cap plus the notice, which also shows that neither "w" nor "later"
    // was written.
    EXPECT_EQ(text.size(),
              kLogFileCap + std::string_view("log file reached 16777216 bytes; later records go "
                                             "to standard error only\n")
                                .size());
    EXPECT_TRUE(
        text.ends_with("z"
                       "log file reached 16777216 bytes; later records go to "
                       "standard error only\n"));
}

TEST(FileLogger, ThreeStartsKeepThreeLogsAndTheFourthReplacesTheOldest) {
    TestFolder folder;
    const fs::path logs = folder.path() / "logs";
    // Each turn destroys its logger, which closes the file, like a fresh start of the program. Run
    // 1 has reached tessolan.2.log by the third start, and the fourth moves run 2 over it.
    for (int run = 1; run <= 4; ++run) {
        FileLogger logger = quiet_logger();
        ASSERT_EQ(logger.open_file(logs, nullptr), "");
        logger.write_line(fmt::format("run {}\n", run));
    }
    EXPECT_EQ(read_file(logs / "tessolan.log"), "run 4\n");
    EXPECT_EQ(read_file(logs / "tessolan.1.log"), "run 3\n");
    EXPECT_EQ(read_file(logs / "tessolan.2.log"), "run 2\n");
    EXPECT_FALSE(fs::exists(logs / "tessolan.3.log"));
}

TEST(FileLogger, UnwritableLogsFolderKeepsBuffering) {
    // Permission bits do not stop root, so the open would succeed and the test would fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TestFolder folder;
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    FileLogger logger = quiet_logger();
    logger.write_line("early\n");
    EXPECT_NE(logger.open_file(folder.path() / "logs", nullptr), "");
    logger.write_line("still early\n");
    // One line from before the failed open and one from after it: the failure neither empties the
    // buffer nor disables the logger.
    EXPECT_EQ(logger.early_line_count(), 2u);
    // Gives the owner full access again before the folder object goes out of scope.
    fs::permissions(folder.path(), fs::perms::owner_all);
}

TEST(FileLogger, LogsFolderThatIsAFileGivesAnError) {
    TestFolder folder;
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // logger tries to create a folder of that name.
    std::ofstream(folder.path() / "logs") << "not a folder";
    FileLogger logger = quiet_logger();
    EXPECT_NE(logger.open_file(folder.path() / "logs", nullptr), "");
    logger.write_line("kept\n");
    EXPECT_EQ(logger.early_line_count(), 1u);
}

TEST(FileLogger, RecordsAreFilteredByTarget) {
    TestFolder folder;
    // No filter text, as when the environment variable is unset: the default keeps info records of
    // tessolan::motion but not those of other.
    FileLogger logger(parse_log_filter(std::nullopt), kLogFileCap, false);
    ASSERT_EQ(logger.open_file(folder.path(), nullptr), "");
    logger.write_log_record({LogLevel::info, "tessolan::motion", "kept"});
    logger.write_log_record({LogLevel::info, "other", "dropped"});
    const std::string text = read_file(folder.path() / "tessolan.log");
    EXPECT_NE(text.find("INFO  [main] tessolan::motion: kept\n"), std::string::npos);
    EXPECT_EQ(text.find("dropped"), std::string::npos);
}

}  // namespace
}  // namespace ts::ui

namespace ts::ui {
namespace {

TEST(PanicReport, AnEscapingExceptionIsReportedBeforeTheProcessEnds) {
    // The statement runs in a child process, so the terminate handler is not left installed for
    // other tests. The join matters: destroying a thread that is still joinable would itself call
    // std::terminate, with a different message.
    EXPECT_DEATH(
        {
            install_panic_report();
            std::thread([] { throw std::runtime_error("boom in a worker"); }).join();
        },
        "internal error: boom in a worker");
}

// Relies on install_logger() not having been called in this process, so that the report takes the
// direct path with its "tessolan: " prefix.
TEST(PanicReport, WithoutALoggerTheReportGoesToStandardError) {
    testing::internal::CaptureStderr();
    report_panic("lost thread");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tessolan: internal error: lost thread\n");
}

}  // namespace
}  // namespace ts::ui

/*
 * Checks level filtering by installing a sink that records what reaches it, and checks the names
 * that threads report for themselves.
 */
#include "base/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/thread_name.hpp"

namespace ts::base {
namespace {

std::vector<std::string>& seen() {
    static std::vector<std::string> lines;
    return lines;
}

// Copies the record into a string, because its views may point at a message that logf destroys on
// return.
void recording_sink(const LogRecord& record) {
    seen().push_back(
        fmt::format("{}|{}|{}", static_cast<int>(record.level), record.target, record.message));
}

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override { seen().clear(); }
    // The sink and level belong to the whole process, so the defaults are put back for later
    // tests.
    void TearDown() override { set_log_sink(nullptr, LogLevel::warn); }
};

TEST_F(LogTest, RecordsAboveTheMaximumLevelNeverReachTheSink) {
    set_log_sink(recording_sink, LogLevel::info);
    log(LogLevel::debug, "t", "dropped");
    logf(LogLevel::info, "t", "kept {}", 1);
    log(LogLevel::error, "t", "also kept");
    // The numbers are the levels: info is 3 and error 1, while debug, 4, lies above the maximum.
    EXPECT_EQ(seen(), (std::vector<std::string>{"3|t|kept 1", "1|t|also kept"}));
}

TEST_F(LogTest, OffKeepsNothing) {
    set_log_sink(recording_sink, LogLevel::off);
    log(LogLevel::error, "t", "x");
    EXPECT_TRUE(seen().empty());
}

TEST(ThreadName, NamedUnnamedAndMainThreads) {
    EXPECT_EQ(thread_name(), "main");
    std::string unnamed, named;
    std::thread([&] { unnamed = thread_name(); }).join();
    std::thread([&] {
        // At 20 characters this is longer than the 15 that Linux keeps for a thread's name.
        set_thread_name("tessolan-open-worker");
        named = thread_name();
    }).join();
    EXPECT_EQ(unnamed, "?");
    EXPECT_EQ(named, "tessolan-open-worker") << "the log keeps the full name";
}

}  // namespace
}  // namespace ts::base

// A tool's worker run: the outcome and the last progress reach the
// interface, failures out of the job become its failure text, Cancel and
// the program's exit both make the job's reports answer "stop", and the
// run takes one of the program's bounded worker threads.
#include "ui/tool_run/tool_run.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "renderpool/testing/busy_worker_threads.hpp"
#include "renderpool/worker_thread.hpp"

namespace ts::ui {
namespace {

using CountingRun = ToolRun<int, std::string>;
using CountingReporter = ToolRunReporter<int, std::string>;

std::string failed_text(std::string text) { return "failed_text: " + text; }

// Takes the state until the result is there (at most 60 s).
ToolRunState<int, std::string> run_outcome_when_done(CountingRun& run) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        auto state = take_tool_run_state(run);
        if (state.result || std::chrono::steady_clock::now() > deadline) return state;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Reports 1, 2, ... until told to stop; answers how far it got.
std::string count_until_stopped(const CountingReporter& report) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int step = 1; std::chrono::steady_clock::now() < deadline; ++step) {
        if (!report(step)) return "stopped";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return "never stopped";
}

TEST(ToolRun, TheOutcomeAndTheLastProgressArrive) {
    std::atomic<int> woken = 0;
    CountingRun run = start_tool_run<int, std::string>(
        "tessolan-test",
        [](const CountingReporter& report) {
            report(7);
            return std::string("done");
        },
        failed_text, [&] { ++woken; });
    const auto state = run_outcome_when_done(run);
    ASSERT_TRUE(state.result);
    EXPECT_EQ(*state.result, "done");
    EXPECT_EQ(state.progress, 7);
    EXPECT_FALSE(state.cancelling);
    // Until the job has ended, its wake included; the result is taken already.
    EXPECT_FALSE(wait_for_tool_run(run, std::nullopt));
    EXPECT_EQ(woken, 1);
    EXPECT_FALSE(take_tool_run_state(run).result) << "a result is taken once";
}

TEST(ToolRun, WhatTheJobThrowsBecomesItsFailure) {
    const struct {
        const char* name;
        std::function<std::string(const CountingReporter&)> body;
        const char* outcome;
    } cases[] = {
        {"a runtime error",
         [](const CountingReporter&) -> std::string { throw std::runtime_error("bad page"); },
         "failed_text: bad page"},
        {"an error without text",
         [](const CountingReporter&) -> std::string { throw std::runtime_error(""); },
         "failed_text: unknown error"},
        {"not an exception", [](const CountingReporter&) -> std::string { throw 3; },
         "failed_text: unknown error"},
        {"a thread the system refused inside the job",
         [](const CountingReporter&) -> std::string {
             throw std::system_error(
                 std::make_error_code(std::errc::resource_unavailable_try_again));
         },
         "failed_text: the system could not start a thread (Resource temporarily unavailable); "
         "close a document or another program and try again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingRun run =
            start_tool_run<int, std::string>("tessolan-test", c.body, failed_text, {});
        const auto state = run_outcome_when_done(run);
        ASSERT_TRUE(state.result);
        EXPECT_EQ(*state.result, c.outcome);
    }
}

TEST(ToolRun, CancelMakesTheNextReportAnswerStop) {
    CountingRun run =
        start_tool_run<int, std::string>("tessolan-test", count_until_stopped, failed_text, {});
    while (take_tool_run_state(run).progress < 3) std::this_thread::yield();
    request_optimization_cancel(&run.shared->control);
    const auto state = run_outcome_when_done(run);
    ASSERT_TRUE(state.result);
    EXPECT_EQ(*state.result, "stopped");
    EXPECT_TRUE(state.cancelling);
}

TEST(ToolRun, DroppingTheRunStopsTheJobAndWaitsForIt) {
    auto seen = std::make_shared<std::atomic<bool>>(false);
    {
        CountingRun run = start_tool_run<int, std::string>("tessolan-test",
                                                           [seen](const CountingReporter& report) {
                                                               std::string outcome =
                                                                   count_until_stopped(report);
                                                               *seen = outcome == "stopped";
                                                               return outcome;
                                                           },
                                                           failed_text, {});
        while (take_tool_run_state(run).progress < 2) std::this_thread::yield();
    }
    EXPECT_TRUE(*seen) << "the job had ended when the run was gone";
}

// Runs share the program's bounded worker threads: with every one of them
// busy a run fails at once with a reason to try again, and the next run
// after one is free goes through.
TEST(ToolRun, ARunThatGetsNoWorkerThreadFailsAtOnceSayingToTryAgain) {
    renderpool::testing::BusyWorkerThreads busy;
    ASSERT_EQ(busy.error(), "");
    CountingRun refused = start_tool_run<int, std::string>(
        "tessolan-test", [](const CountingReporter&) { return std::string("ran"); }, failed_text,
        {});
    const auto state = take_tool_run_state(refused);
    ASSERT_TRUE(state.result) << "a refused run answers at once";
    EXPECT_EQ(*state.result, "failed_text: all " +
                                 std::to_string(renderpool::worker_thread_limit()) +
                                 " worker threads are busy; try again when one of them has "
                                 "finished");
    busy.let_go();
    CountingRun again = start_tool_run<int, std::string>(
        "tessolan-test", [](const CountingReporter&) { return std::string("ran"); }, failed_text,
        {});
    const auto later = run_outcome_when_done(again);
    ASSERT_TRUE(later.result);
    EXPECT_EQ(*later.result, "ran");
}

}  // namespace
}  // namespace ts::ui

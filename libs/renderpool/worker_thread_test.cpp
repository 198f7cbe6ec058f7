#include "renderpool/worker_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

namespace ts::renderpool {
namespace {

using namespace std::chrono_literals;

TEST(WorkerThread, RunsUnderItsNameTruncatedForTheSystem) {
    std::promise<std::string> seen;
    auto thread = start_worker_thread(render_worker_name(123), [&seen] {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        seen.set_value(name);
    });
    ASSERT_TRUE(thread);
    EXPECT_EQ(render_worker_name(123), "tessolan-render-123");
    EXPECT_EQ(seen.get_future().get(), "tessolan-render");
}

TEST(WorkerThread, ReapingJoinsOnlyFinishedThreads) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<WorkerThread> handles;
    handles.push_back(*start_worker_thread("quick", [] {}));
    handles.push_back(*start_worker_thread("slow", [released] { released.wait(); }));
    ASSERT_TRUE([&] {
        for (int i = 0; i < 5000 && !handles[0].finished(); ++i) std::this_thread::sleep_for(1ms);
        return handles[0].finished();
    }());
    EXPECT_EQ(reap_finished_workers(handles), 1u);
    EXPECT_FALSE(handles[0].finished());
    release.set_value();
    for (int i = 0; i < 5000 && reap_finished_workers(handles) > 0; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(handles.empty());
}

TEST(WorkerThread, DroppingABusyThreadDoesNotWait) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto thread = start_worker_thread("busy", [released] { released.wait(); });
    ASSERT_TRUE(thread);
    const auto before = std::chrono::steady_clock::now();
    { WorkerThread dropped = std::move(*thread); }
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    release.set_value();
}

// A handed-off worker still busy when the process exits finishes its job
// before the exit completes, instead of racing it: it is joined, however
// long it takes, never detached.
TEST(WorkerThreadDeathTest, ProcessExitWaitsForHandedOffWorkers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto thread = start_worker_thread("exiting", [] {
                std::this_thread::sleep_for(2500ms);
                std::fputs("worker finished\n", stderr);
            });
            { WorkerThread dropped = std::move(*thread); }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "worker finished");
}

}  // namespace
}  // namespace ts::renderpool

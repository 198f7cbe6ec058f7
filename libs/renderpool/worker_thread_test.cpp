#include "renderpool/worker_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "base/thread_refused.hpp"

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

pid_t own_thread_id() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

std::string own_system_name() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// The ids of the process's threads now.
std::set<pid_t> process_threads() {
    std::set<pid_t> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(static_cast<pid_t>(std::stol(task.path().filename().string())));
    return ids;
}

bool wait_until_finished(const WorkerThread& thread) {
    for (int i = 0; i < 5000 && !thread.finished(); ++i) std::this_thread::sleep_for(1ms);
    return thread.finished();
}

// A pool started after another's threads went idle runs on those threads,
// each under the name its new work gives it; work that comes while every
// thread is busy gets a thread of its own.
TEST(WorkerThread, WorkRunsOnAnIdleThreadUnderItsOwnName) {
    auto first = start_worker_thread("first", [] {});
    ASSERT_TRUE(first);
    ASSERT_TRUE(wait_until_finished(*first));
    for (int i = 0; i < 5000 && idle_worker_threads() == 0; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_GT(idle_worker_threads(), 0u);
    const std::set<pid_t> before = process_threads();

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::pair<pid_t, std::string>> busy_ran, beside_ran;
    auto busy = start_worker_thread("again", [&, released] {
        busy_ran.set_value({own_thread_id(), own_system_name()});
        released.wait();
    });
    ASSERT_TRUE(busy);
    const auto [busy_thread, busy_name] = busy_ran.get_future().get();
    auto beside = start_worker_thread("beside", [&] {
        beside_ran.set_value({own_thread_id(), own_system_name()});
    });
    ASSERT_TRUE(beside);
    const auto [beside_thread, beside_name] = beside_ran.get_future().get();
    release.set_value();

    EXPECT_TRUE(before.contains(busy_thread)) << "a new thread was started beside an idle one";
    EXPECT_EQ(busy_name, "again");
    EXPECT_NE(beside_thread, busy_thread) << "work was handed to a busy thread";
    EXPECT_EQ(beside_name, "beside");
    EXPECT_TRUE(wait_until_finished(*busy));
    EXPECT_TRUE(wait_until_finished(*beside));
}

// Threads made to wait ahead take the work that comes next: none is made
// for it.
TEST(WorkerThread, ThreadsMadeIdleAheadTakeTheNextWork) {
    constexpr std::size_t kAhead = 3;
    make_idle_worker_threads(kAhead);
    for (int i = 0; i < 5000 && idle_worker_threads() < kAhead; ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_GE(idle_worker_threads(), kAhead);
    const std::set<pid_t> before = process_threads();

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::promise<pid_t>> ran(kAhead);
    std::vector<WorkerThread> handles;
    for (std::promise<pid_t>& thread : ran)
        handles.push_back(*start_worker_thread("ahead", [&thread, released] {
            thread.set_value(own_thread_id());
            released.wait();
        }));
    std::set<pid_t> took;
    for (std::promise<pid_t>& thread : ran) took.insert(thread.get_future().get());
    release.set_value();
    EXPECT_EQ(took.size(), kAhead);
    for (const pid_t thread : took) EXPECT_TRUE(before.contains(thread)) << thread;
    for (const WorkerThread& handle : handles) EXPECT_TRUE(wait_until_finished(handle));
}

TEST(WorkerThread, ReapingDropsOnlyFinishedWork) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<WorkerThread> handles;
    handles.push_back(*start_worker_thread("quick", [] {}));
    handles.push_back(*start_worker_thread("slow", [released] { released.wait(); }));
    ASSERT_TRUE(wait_until_finished(handles[0]));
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

TEST(WorkerThread, LimitIsSizedFromTheProcessors) {
    const std::pair<unsigned, std::size_t> cases[] = {{0, 8},   {1, 8},   {4, 8},  {6, 12},
                                                      {15, 30}, {16, 32}, {64, 32}};
    for (const auto& [processors, limit] : cases)
        EXPECT_EQ(worker_thread_limit(processors), limit) << processors << " processors";
}

// A thread the system refuses is named as such, with what to do, never as
// a bare "Resource temporarily unavailable".
TEST(WorkerThread, ARefusedThreadSaysWhatHappenedAndThatATryMaySucceed) {
    const std::system_error refused(
        std::make_error_code(std::errc::resource_unavailable_try_again));
    EXPECT_EQ(base::thread_refused_text(refused),
              "the system could not start a thread (Resource temporarily unavailable); close a "
              "document or another program and try again");
}

// Work beyond the limit is refused with a reason the user can act on, and
// taken again once a thread is free.
TEST(WorkerThread, WorkBeyondTheLimitIsRefusedUntilAThreadIsFree) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<WorkerThread> busy;
    for (std::size_t i = 0; i < worker_thread_limit(); ++i) {
        auto thread = start_worker_thread("busy", [released] { released.wait(); });
        ASSERT_TRUE(thread) << i << ": " << thread.error();
        busy.push_back(std::move(*thread));
    }
    auto refused = start_worker_thread("one more", [] {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "all " + std::to_string(worker_thread_limit()) +
                                   " worker threads are busy; try again when one of them "
                                   "has finished");
    release.set_value();
    for (const WorkerThread& handle : busy) ASSERT_TRUE(wait_until_finished(handle));
    auto again = start_worker_thread("again", [] {});
    ASSERT_TRUE(again);
    EXPECT_TRUE(wait_until_finished(*again));
}

// Work started from many threads at once still gets at most the limit of
// threads: each start counts the threads being made by the others.
TEST(WorkerThread, StartsRacingEachOtherStayWithinTheLimit) {
    const std::size_t starters = 4 * worker_thread_limit();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<std::size_t> running = 0;
    std::atomic<std::size_t> most_running = 0;
    std::latch go(static_cast<std::ptrdiff_t>(starters));
    std::mutex handles_lock;
    std::vector<WorkerThread> handles;
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < starters; ++i) {
            threads.emplace_back([&] {
                go.arrive_and_wait();
                auto thread = start_worker_thread("racing", [&, released] {
                    const std::size_t now = running.fetch_add(1) + 1;
                    std::size_t most = most_running.load();
                    while (now > most && !most_running.compare_exchange_weak(most, now)) {
                    }
                    released.wait();
                    running.fetch_sub(1);
                });
                if (!thread) return;
                const std::lock_guard lock(handles_lock);
                handles.push_back(std::move(*thread));
            });
        }
    }
    EXPECT_LE(handles.size(), worker_thread_limit());
    release.set_value();
    for (const WorkerThread& handle : handles) ASSERT_TRUE(wait_until_finished(handle));
    EXPECT_LE(most_running.load(), worker_thread_limit());
}

// Work that must leave threads to other work is refused while fewer than
// that are free; other work still gets them.
TEST(WorkerThread, WorkLeavingThreadsFreeIsRefusedWhenFewerAreFree) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<WorkerThread> busy;
    for (std::size_t i = 0; i + 2 < worker_thread_limit(); ++i) {
        auto thread = start_worker_thread("busy", [released] { released.wait(); });
        ASSERT_TRUE(thread) << i << ": " << thread.error();
        busy.push_back(std::move(*thread));
    }
    EXPECT_FALSE(start_worker_thread(
        "leaving two", [] {}, 2));
    auto leaving_one = start_worker_thread(
        "leaving one", [released] { released.wait(); }, 1);
    ASSERT_TRUE(leaving_one);
    EXPECT_FALSE(start_worker_thread(
        "leaving one more", [] {}, 1));
    auto last = start_worker_thread("last", [] {});
    ASSERT_TRUE(last);
    release.set_value();
    for (const WorkerThread& handle : busy) handle.wait();
    leaving_one->wait();
    last->wait();
}

// The program's end waits for busy work only so long: a worker stuck on a
// mount that stopped answering is named in the log and left, and the
// answer says so.
TEST(WorkerThreadDeathTest, EndingTheThreadsWaitsForStuckWorkOnlySoLong) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* never = new std::promise<void>;
            auto stuck =
                start_worker_thread("tessolan-stuck", [never] { never->get_future().wait(); });
            auto quick = start_worker_thread("tessolan-quick", [] {});
            { WorkerThread dropped = std::move(*stuck); }
            const auto start = std::chrono::steady_clock::now();
            const bool all = join_worker_threads(300ms);
            const auto took = std::chrono::steady_clock::now() - start;
            std::fprintf(stderr, "all joined: %d, within a second: %d\n", all ? 1 : 0,
                         took < 1s ? 1 : 0);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "worker thread tessolan-stuck still running at exit(.|\n)*all joined: 0, within a "
        "second: 1");
}

TEST(WorkerThreadDeathTest, EndingTheThreadsJoinsFinishedAndWaitingOnes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            make_idle_worker_threads(3);
            auto slow = start_worker_thread("slow", [] { std::this_thread::sleep_for(100ms); });
            { WorkerThread dropped = std::move(*slow); }
            std::fprintf(stderr, "all joined: %d\n", join_worker_threads(5s) ? 1 : 0);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "all joined: 1");
}

// Bounds the process's address space to what it uses and a little more:
// room for small allocations, none for a thread's stack.
void leave_no_room_for_a_stack() {
    std::ifstream status("/proc/self/status");
    std::string line;
    long size_kb = 0;
    while (std::getline(status, line))
        if (line.starts_with("VmSize:")) size_kb = std::stol(line.substr(7));
    const rlim_t limit = static_cast<rlim_t>(size_kb + 2048) * 1024;
    rlimit bound{};
    bound.rlim_cur = limit;
    bound.rlim_max = limit;
    setrlimit(RLIMIT_AS, &bound);
}

// The old "Resource temporarily unavailable" of a save under an
// address-space limit: the system refuses a new thread's stack (EAGAIN from
// the thread's creation). The refusal reads as what happened and that a
// later try may succeed.
TEST(WorkerThreadDeathTest, UnderAnAddressSpaceLimitARefusedThreadSaysWhatToDo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            leave_no_room_for_a_stack();
            auto thread = start_worker_thread("tessolan-refused", [] {});
            std::fprintf(stderr, "%s\n", thread ? "started" : thread.error().c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "the system could not start a thread \\(Resource temporarily unavailable\\); close a "
        "document or another program and try again");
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

// A process that exits while a pool still holds its workers, as when the
// window system goes away under the window's loop, ends without waiting
// for work that waits for that pool.
TEST(WorkerThreadDeathTest, ProcessExitLeavesWorkWhoseHandleIsHeld) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Neither is destroyed on the way out, as the window's pool is not.
            auto* never = new std::promise<void>;
            new WorkerThread(*start_worker_thread("held", [never] { never->get_future().wait(); }));
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace ts::renderpool

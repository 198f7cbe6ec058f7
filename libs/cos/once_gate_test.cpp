// The gate runs its step once among racing callers, and again after a step
// that threw.
#include "cos/once_gate.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ts::cos {
namespace {

TEST(OnceGate, RacingCallersRunTheStepOnceAndAllSeeWhatItWrote) {
    constexpr int kThreads = 8;
    OnceGate gate;
    std::atomic<int> runs{0};
    int written = 0;  // plain: the gate alone orders it
    // The start value -1 differs from both 0 and 42, so a thread that never stored its result
    // shows up. Each thread writes its own element, which needs no lock.
    std::vector<int> seen(kThreads, -1);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Holds all eight threads until the last has arrived, so that they reach the gate
            // close together.
            start.arrive_and_wait();
            gate.run([&] {
                runs.fetch_add(1);
                written = 42;
            });
            seen[t] = written;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(gate.passed());
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t], 42) << "thread " << t;
}

// The throw leaves passed_ unset and releases the lock, so the second run executes its step and
// opens the gate. The third is skipped, which leaves the count at 2.
TEST(OnceGate, PassesOnlyOnceAStepRanToItsEnd) {
    OnceGate gate;
    EXPECT_FALSE(gate.passed());
    int runs = 0;
    EXPECT_THROW(gate.run([&] {
        ++runs;
        throw std::runtime_error("failed");
    }),
                 std::runtime_error);
    EXPECT_FALSE(gate.passed());
    gate.run([&] { ++runs; });
    EXPECT_TRUE(gate.passed());
    gate.run([&] { ++runs; });
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace ts::cos

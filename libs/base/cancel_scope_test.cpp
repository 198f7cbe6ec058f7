/*
 * Nests two scopes with opposite flags and checks after each step which flag cancel_requested
 * reads, on this thread and on another.
 */
#include "base/cancel_scope.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace ts::base {
namespace {

TEST(CancelScope, TheFlagOfTheInnermostScopeOnThisThreadCounts) {
    std::atomic<bool> outer{false};
    std::atomic<bool> inner{true};
    EXPECT_FALSE(cancel_requested()) << "no scope";
    {
        CancelScope outer_scope(&outer);
        EXPECT_FALSE(cancel_requested());
        {
            CancelScope inner_scope(&inner);
            EXPECT_TRUE(cancel_requested());
            // Another thread has no flag of its own.
            bool elsewhere = true;
            // `elsewhere` starts out true, so a false can only come from the thread; the join
            // makes its write visible before the check.
            std::thread([&] { elsewhere = cancel_requested(); }).join();
            EXPECT_FALSE(elsewhere);
        }
        EXPECT_FALSE(cancel_requested()) << "the outer flag is back";
        outer = true;
        EXPECT_TRUE(cancel_requested()) << "set from elsewhere while the scope runs";
    }
    EXPECT_FALSE(cancel_requested());
}

}  // namespace
}  // namespace ts::base

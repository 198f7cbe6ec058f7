/*
 * Checks that a value left for later is read once, however many copies and threads ask, and that
 * asking without waiting never starts the reading. Counters inside the readings show how often
 * they ran. The last two tests set a new value before the reading has run, and check that it is
 * neither triggered nor able to overwrite the newer value.
 */
#include "engine/deferred.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace ts::engine {
namespace {

TEST(Deferred, AReadingRunsOnceForEveryCopyAndThread) {
    std::atomic<int> readings = 0;
    const Deferred<int> value = Deferred<int>::later([&readings] {
        ++readings;
        return std::make_shared<const int>(7);
    });
    const Deferred<int> copy = value;
    // Sized beforehand so that each thread writes its own element and no lock is needed.
    std::vector<const int*> seen(8);
    {
        // The inner scope joins the threads at its end, before the results are read.
        std::vector<std::jthread> readers;
        for (std::size_t i = 0; i < seen.size(); ++i)
            readers.emplace_back([&, i] { seen[i] = (i % 2 ? copy : value).get(); });
    }
    EXPECT_EQ(readings, 1);
    for (const int* read : seen) {
        ASSERT_NE(read, nullptr);
        // The same address, not just an equal number: the copies share one object.
        EXPECT_EQ(read, seen.front());
        EXPECT_EQ(*read, 7);
    }
}

TEST(Deferred, AskingWithoutWaitingNeverReads) {
    std::atomic<int> readings = 0;
    const Deferred<int> value = Deferred<int>::later([&readings] {
        ++readings;
        return std::make_shared<const int>(3);
    });
    EXPECT_FALSE(value.ready());
    EXPECT_EQ(value.if_ready(), nullptr);
    EXPECT_EQ(readings, 0);
    const Deferred<int> copy = value;
    std::jthread([&copy] { copy.get(); }).join();
    EXPECT_EQ(readings, 1);
    ASSERT_TRUE(value.ready());
    ASSERT_NE(value.if_ready(), nullptr);
    EXPECT_EQ(*value.if_ready(), 3);
    EXPECT_EQ(value.if_ready(), value.get());
}

TEST(Deferred, AHeldValueIsReadyAtOnce) {
    const Deferred<int> held = std::make_shared<const int>(4);
    EXPECT_TRUE(held.ready());
    ASSERT_NE(held.if_ready(), nullptr);
    EXPECT_EQ(*held.if_ready(), 4);
    EXPECT_TRUE(Deferred<int>().ready());
    EXPECT_EQ(Deferred<int>().if_ready(), nullptr);
}

TEST(Deferred, AValueSetBeforeTheReadingDropsIt) {
    int readings = 0;
    Deferred<int> value = Deferred<int>::later([&readings] {
        ++readings;
        return std::make_shared<const int>(1);
    });
    // Assigning drops the reading, so the counter stays at 0 to the end.
    value = 2;
    EXPECT_EQ(*value, 2);
    value.reset();
    EXPECT_FALSE(value.has_value());
    EXPECT_EQ(readings, 0);
}

// A worker's copy that reads late leaves the newer value alone.
TEST(Deferred, ALateReadingOfAReplacedValueLeavesTheNewOne) {
    Deferred<int> value = Deferred<int>::later([] { return std::make_shared<const int>(1); });
    const Deferred<int> worker_copy = value;
    // Replaces only this object's link to the reading; the worker's copy keeps its own.
    value = 2;
    std::jthread([&worker_copy] { worker_copy.get(); }).join();
    EXPECT_EQ(*worker_copy, 1);
    EXPECT_TRUE(value.ready());
    EXPECT_EQ(*value.if_ready(), 2);
}

}  // namespace
}  // namespace ts::engine

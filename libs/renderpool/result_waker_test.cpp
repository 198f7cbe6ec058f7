// The pool's owner may sleep between frames: every result a worker stores
// wakes it, a result stored before the waker was set is not left waiting,
// and a running job tells when a poll must come to enforce its time limit.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "renderpool/poll_render_pool.hpp"
#include "renderpool/render_pool.hpp"
#include "renderpool/testing/pool_fakes.hpp"

namespace ts::renderpool {
namespace {

using namespace std::chrono_literals;
using fixtures::raster;
using fixtures::small_document;
using fixtures::text;
using fixtures::wait_until;

// Counts wake-ups, which arrive on worker threads.
class WakeCount {
  public:
    // The function holds a plain pointer to this counter, so the counter must outlive every pool
    // it is set on.
    std::function<void()> waker() {
        return [this] {
            {
                std::lock_guard lock(mutex_);
                ++count_;
            }
            changed_.notify_all();
        };
    }
    int count() {
        std::lock_guard lock(mutex_);
        return count_;
    }
    bool wait_for(int count) {
        std::unique_lock lock(mutex_);
        // Wake-ups that came before the wait count too: with count_ already at 1, wait_for(1)
        // returns true at once.
        return changed_.wait_for(lock, 10s, [&] { return count_ >= count; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

class ResultWakerTest : public ::testing::Test {
  protected:
    // A test that stops at a failed assertion may leave a worker in the gate, where it would wait
    // for good.
    void TearDown() override { fake->gate.open(); }

    RenderPool start(std::chrono::nanoseconds limit = kRenderTimeLimit) {
        return start_render_pool(small_document(12), 2, {}, false,
                                 fixtures::fake_hooks(fake, limit));
    }

    std::shared_ptr<fixtures::FakeRenderer> fake = std::make_shared<fixtures::FakeRenderer>();
    // Declared after the fake and before the pools, so that it outlives them.
    WakeCount wakes;
};

struct StoredCase {
    const char* name;
    RenderRequest request;
    bool crashes;
    bool answered_with_error;
};

TEST_F(ResultWakerTest, EveryStoredResultWakesTheOwnerAndItsNextPollTakesIt) {
    const StoredCase cases[] = {
        {"page image", raster(3), false, false},
        {"page text", text(4), false, false},
        {"crashed page", raster(5), true, true},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fake, whose sets have no lock, so the crashing page is changed
        // before the case's pool starts.
        fake->crash.clear();
        if (c.crashes) fake->crash.insert(c.request.page);
        // Declared before the pool and so destroyed after it, like the fixture's counter.
        WakeCount case_wakes;
        RenderPool pool = start();
        set_result_waker(pool, case_wakes.waker());
        EXPECT_EQ(case_wakes.count(), 0) << "nothing waits yet";
        queue_render_requests(pool, {c.request});
        ASSERT_TRUE(case_wakes.wait_for(1));
        // One poll without a retry is enough only if the result is stored before the waker is
        // called.
        const std::optional<RenderResult> result = poll_render_pool(pool);
        ASSERT_TRUE(result) << "the result that woke the owner is there for its poll";
        EXPECT_EQ(result->request, c.request);
        EXPECT_EQ(result->error.has_value(), c.answered_with_error);
    }
}

TEST_F(ResultWakerTest, AResultStoredBeforeTheWakerIsSetWakesItAtOnce) {
    RenderPool pool = start();
    EXPECT_FALSE(has_result_waker(pool));
    queue_render_requests(pool, {raster(2)});
    // Counting leaves the result in the pool, where a poll would take it before the waker is set.
    ASSERT_TRUE(wait_until([&] { return waiting_result_count(pool) == 1; }));
    set_result_waker(pool, wakes.waker());
    EXPECT_TRUE(has_result_waker(pool));
    // Read without waiting: the call must have come before set_result_waker returned, and just
    // once for one result.
    EXPECT_EQ(wakes.count(), 1) << "setting it woke the owner for the waiting result";
    EXPECT_TRUE(poll_render_pool(pool));
}

TEST_F(ResultWakerTest, ARunningJobTellsWhenItsTimeLimitMustBeEnforced) {
    RenderPool pool = start(30s);
    set_result_waker(pool, wakes.waker());
    EXPECT_FALSE(next_time_limit(pool)) << "an idle pool needs no poll";
    // The pair is page 6 and not text, which matches raster(6); text(6) would run through.
    fake->stuck = {{6, false}};
    const auto before = std::chrono::steady_clock::now();
    queue_render_requests(pool, {raster(6)});
    // The fake raises jobs_run before it waits at the gate, so the job is running, and its phase
    // started, by the time after is read.
    ASSERT_TRUE(wait_until([&] { return fake->jobs_run == 1; }));
    const auto after = std::chrono::steady_clock::now();
    const auto limit = next_time_limit(pool);
    ASSERT_TRUE(limit);
    // Strictly greater, as an overrun starts one clock tick past the limit; the 1ms below leaves
    // room for that tick.
    EXPECT_GT(*limit, before + 30s);
    EXPECT_LE(*limit, after + 30s + 1ms);
    EXPECT_FALSE(poll_render_pool(pool)) << "not overrun yet";

    fake->gate.open();
    ASSERT_TRUE(wakes.wait_for(1));
    EXPECT_TRUE(poll_render_pool(pool));
    EXPECT_FALSE(next_time_limit(pool)) << "the job is over";
}

}  // namespace
}  // namespace ts::renderpool

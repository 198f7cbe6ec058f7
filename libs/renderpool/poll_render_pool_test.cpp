/*
 * Checks the time limits from the caller's side: the wording of the messages, the quiet retry, the
 * replacement of workers, and slow or stuck opens. The pool tests run real worker threads against
 * a fake renderer, which is told beforehand which pages or opens get stuck, and the polling itself
 * enforces a limit of 300 ms. Results, job counts and parse counts then show which path was taken.
 */
#include "renderpool/poll_render_pool.hpp"

#include <gtest/gtest.h>

#include "renderpool/testing/pool_fakes.hpp"
#include "renderpool/time_limits.hpp"

namespace ts::renderpool {
namespace {

using namespace std::chrono_literals;
using fixtures::poll_results;
using fixtures::raster;
using fixtures::small_document;
using fixtures::text;
using fixtures::wait_until;

// Long enough for a real open of a small document on a busy machine.
constexpr auto kShortLimit = 300ms;

class PollTimeLimitTest : public ::testing::Test {
  protected:
    // Runs after a failed ASSERT as well, so work still held at the fake's gate is let go
    // whichever way the test ended.
    void TearDown() override { fake->gate.open(); }

    RenderPool start(std::uint64_t workers) {
        return start_render_pool(small_document(8), workers, {}, false,
                                 fixtures::fake_hooks(fake, kShortLimit));
    }

    std::shared_ptr<fixtures::FakeRenderer> fake = std::make_shared<fixtures::FakeRenderer>();
};

TEST(TimeLimitMessages, NameTheKindThePageAndWholeSeconds) {
    // Requests count pages from 0 and messages from 1, so index 3 reads as page 4.
    EXPECT_EQ(page_overrun_message(text(3), 20s),
              "text extraction for page 4 took longer than 20 s and was skipped; the page may be "
              "damaged or extremely complex");
    EXPECT_EQ(page_overrun_message(raster(0), 20s),
              "page 1 took longer than 20 s and was skipped; the page may be damaged or extremely "
              "complex");
    // 250 ms is shown as 1 s. "page 1 took " is 12 characters long, which puts the searched words
    // at position 12.
    EXPECT_EQ(page_overrun_message(raster(0), 250ms).find("longer than 1 s"), 12u)
        << "never below one second";
    EXPECT_EQ(open_overrun_message(20s),
              "opening the document took longer than 20 s and was skipped; the file may be damaged "
              "or extremely complex");
    EXPECT_EQ(skipped_earlier_message(raster(41)),
              "page 42 was skipped earlier because rendering failed or took too long");
}

// The first attempt runs on the shared document and is retried quietly on a
// document of the worker's own; only that attempt's overrun is reported.
TEST_F(PollTimeLimitTest, AStuckTextPageIsRetriedOnItsOwnDocumentThenReported) {
    // Page index and want_text: only the text of page 3 gets stuck, so its raster can still
    // succeed further down.
    fake->stuck = {{3, true}};
    RenderPool pool = start(2);
    queue_render_requests(pool, {text(3)});
    auto results = poll_results(pool, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].error, page_overrun_message(text(3), kShortLimit));
    EXPECT_EQ(results[0].elapsed_ms, 0u);
    // One job on the shared document and one on the worker's own, hence also two parses.
    EXPECT_EQ(fake->jobs_run, 2);
    EXPECT_EQ(render_pool_statistics(pool).parses_started, 2u);

    queue_render_requests(pool, {text(3, 1), raster(3)});
    results = poll_results(pool, 2);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].error,
              "page 4 was skipped earlier because rendering failed or took too long");
    EXPECT_FALSE(results[1].error) << "the raster of the page is still tried";
}

TEST_F(PollTimeLimitTest, EveryWorkerGivenUpAnswersEachPendingRequest) {
    // Page 0 overruns on the shared document and is requeued, and the single replacement is spent.
    // Its second overrun is reported, and both threads are then abandoned, so pages 1 and 2 are
    // answered without being tried.
    fake->stuck = {{0, false}, {1, false}, {2, false}};
    RenderPool pool = start(1);
    queue_render_requests(pool, {raster(0), raster(1), raster(2)});
    const auto results = poll_results(pool, 3);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].error, page_overrun_message(raster(0), kShortLimit));
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(results[i].request.page, i);
        EXPECT_EQ(results[i].error, kAllWorkersOverran);
    }
    EXPECT_EQ(fake->jobs_run, 2) << "one worker and its one replacement";
}

TEST_F(PollTimeLimitTest, AnOpenPastTheLimitIsStillUsedOnceItFinishes) {
    // 450 ms against a limit of 300 ms: the open overruns, but ends soon enough for the requeued
    // requests to be drawn from it. The single parse shows that no second open was started.
    fake->open_delay = kShortLimit * 3 / 2;
    RenderPool pool = start(2);
    queue_render_requests(pool, {raster(0), raster(1), text(2)});
    const auto results = poll_results(pool, 3);
    ASSERT_EQ(results.size(), 3u);
    for (const RenderResult& r : results) EXPECT_FALSE(r.error) << *r.error;
    EXPECT_EQ(render_pool_statistics(pool).parses_started, 1u);

    queue_render_requests(pool, {raster(3)});
    ASSERT_EQ(poll_results(pool, 1).size(), 1u);
    EXPECT_EQ(render_pool_statistics(pool).parses_started, 1u) << "later requests use it too";
}

TEST_F(PollTimeLimitTest, AStuckOpenIsGivenUpAndALaterRequestOpensAgain) {
    // Unlike the slow open above, this one does not finish while the gate is shut, so the request
    // ends in the open's own message and no page job runs.
    fake->stuck_open = true;
    RenderPool pool = start(2);
    queue_render_requests(pool, {raster(0)});
    auto results = poll_results(pool, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].error, open_overrun_message(kShortLimit));
    EXPECT_EQ(fake->jobs_run, 0);

    // Opens can now finish, so the next request must succeed: a stuck open does not condemn the
    // pool for good.
    fake->gate.open();
    queue_render_requests(pool, {raster(1)});
    results = poll_results(pool, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].error) << *results[0].error;
    EXPECT_EQ(results[0].request.page, 1u);
}

TEST_F(PollTimeLimitTest, AJobWithinTheLimitIsNotGivenUp) {
    RenderPool pool = start(1);
    queue_render_requests(pool, {raster(0)});
    const auto results = poll_results(pool, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].error);
    // The worker sits idle for 330 ms, longer than the limit. Only the time spent on a job may
    // count, so the second request is still answered by the same worker.
    std::this_thread::sleep_for(kShortLimit + 30ms);
    queue_render_requests(pool, {raster(1)});
    EXPECT_EQ(poll_results(pool, 1).size(), 1u);
    EXPECT_EQ(busy_worker_count(pool), 1u) << "no replacement was needed";
}

}  // namespace
}  // namespace ts::renderpool

/*
 * Runs the pool as the interface would: a test queues a wanted list, waits on a counter until the
 * workers reach a known point, then polls and compares the results, the counters or the thread
 * count. A fake renderer shared by test and workers decides which pages hang at its gate or crash,
 * so a test can change the wanted list while a job is certainly under way. Where the fakes would
 * hide what is tested, the default hooks run on a small real document. Short sleeps come before
 * checks that nothing more happens, as there is no event to wait for.
 */
#include "renderpool/render_pool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "renderpool/poll_render_pool.hpp"
#include "renderpool/pool_worker.hpp"
#include "renderpool/testing/pool_fakes.hpp"

namespace ts::renderpool {
namespace {

using namespace std::chrono_literals;
using fixtures::poll_results;
using fixtures::raster;
using fixtures::small_document;
using fixtures::text;
using fixtures::wait_until;

// The test body's pools are already gone when TearDown runs. That order works because dropping a
// pool does not wait for a worker held at the gate; such a worker is let go only here.
class RenderPoolTest : public ::testing::Test {
  protected:
    // Stuck pages are let go after the test, so that their threads end.
    void TearDown() override { fake->gate.open(); }

    // The document has 12 pages, so indexes 0 to 11 are valid. The default limit of 20 seconds is
    // far longer than these tests hold a page, so a held page does not count as overrunning.
    RenderPool start(std::uint64_t workers, std::chrono::nanoseconds limit = kRenderTimeLimit) {
        return start_render_pool(small_document(12), workers, {}, false,
                                 fixtures::fake_hooks(fake, limit));
    }

    // Shared, because a worker may still be inside a page job after its pool has been dropped. A
    // test sets the fields that matter before it queues the page they concern.
    std::shared_ptr<fixtures::FakeRenderer> fake = std::make_shared<fixtures::FakeRenderer>();
};

// `count` threads of the program's set, each held until `released`; fewer
// when one could not be had in time (threads of earlier tests' pools may
// still be ending, so each is waited for).
std::vector<WorkerThread> held_threads(std::size_t count,
                                       const std::shared_future<void>& released) {
    // A short list means that a thread could not be had. The callers assert the size, since with
    // fewer threads held the pool under test would find more free than the test assumes.
    std::vector<WorkerThread> held;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<WorkerThread> started;
        // Each attempt that gets no thread is simply repeated until the wait gives up. The thread
        // is moved out of the lambda into `started`, because the lambda itself can only report
        // success.
        if (!wait_until([&] {
                auto thread = start_worker_thread("busy", [released] { released.wait(); });
                if (thread) started = std::move(*thread);
                return started.has_value();
            }))
            break;
        held.push_back(std::move(*started));
    }
    return held;
}

// Keeps the order of the results, so tests about order compare it directly. Tests where workers
// finish in any order sort the pages first.
std::vector<std::uint64_t> pages_of(const std::vector<RenderResult>& results) {
    std::vector<std::uint64_t> pages;
    for (const RenderResult& r : results) pages.push_back(r.request.page);
    return pages;
}

TEST_F(RenderPoolTest, RequestsDifferingOnlyInTagAreBothAnsweredAndDuplicatesOnce) {
    RenderPool pool = start(3);
    // Three requests but two different ones: tag 1 appears twice and tag 2 once, all for page 2.
    // The tag is part of a request's identity, so two jobs are expected.
    queue_render_requests(pool, {raster(2, 1), raster(2, 1), raster(2, 2)});
    const auto results = poll_results(pool, 2);
    ASSERT_EQ(results.size(), 2u);
    std::vector<std::uint64_t> tags{results[0].request.tag, results[1].request.tag};
    // Two workers may finish in either order, so only the set of tags is checked.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::uint64_t>{1, 2}));
    // Gives a mistaken third job time to finish, so that the poll below would find its result.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(poll_render_pool(pool));
    EXPECT_EQ(render_pool_statistics(pool).jobs_started, 2u);
}

TEST_F(RenderPoolTest, QueuingAgainWhileInFlightStartsNoSecondJob) {
    fake->stuck = {{4, false}};
    RenderPool pool = start(2);
    queue_render_requests(pool, {raster(4)});
    // The job must be running before the list is queued again. Otherwise the second call would
    // only replace a pending request and the in-flight case would go untested.
    ASSERT_TRUE(wait_until([&] { return fake->jobs_run == 1; }));
    queue_render_requests(pool, {raster(4)});
    // The second worker is free during this time and would take the page if the repeated request
    // were pending again.
    std::this_thread::sleep_for(50ms);
    fake->gate.open();
    EXPECT_EQ(poll_results(pool, 1).size(), 1u);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(poll_render_pool(pool));
    EXPECT_EQ(fake->jobs_run, 1);
}

TEST_F(RenderPoolTest, ResultsComeMostWantedFirstAndFollowTheLatestOrder) {
    RenderPool pool = start(2);
    queue_render_requests(pool, {raster(7), raster(2), raster(5)});
    // All three results must be stored before the first poll. Polling earlier would return
    // whichever page was finished first and say nothing about the order.
    ASSERT_TRUE(wait_until([&] { return waiting_result_count(pool) == 3; }));
    EXPECT_EQ(pages_of(poll_results(pool, 3)), (std::vector<std::uint64_t>{7, 2, 5}));

    // The new tag makes these new requests, so the pages are drawn again.
    queue_render_requests(pool, {raster(7, 1), raster(2, 1), raster(5, 1)});
    ASSERT_TRUE(wait_until([&] { return waiting_result_count(pool) == 3; }));
    // The same requests in another order, queued while their results wait. The results are kept
    // and handed out by the new ranking: 5, 7, 2 instead of 7, 2, 5.
    queue_render_requests(pool, {raster(5, 1), raster(7, 1), raster(2, 1)});
    EXPECT_EQ(pages_of(poll_results(pool, 3)), (std::vector<std::uint64_t>{5, 7, 2}));
}

TEST_F(RenderPoolTest, AResultNoLongerWantedIsNeverReturned) {
    RenderPool pool = start(2);
    queue_render_requests(pool, {raster(1), raster(2)});
    ASSERT_TRUE(wait_until([&] { return waiting_result_count(pool) == 2; }));
    queue_render_requests(pool, {raster(2)});
    // Asks for two results although one is expected, so that polling goes on for the full 200 ms
    // and would catch page 1 if it still came out.
    EXPECT_EQ(pages_of(poll_results(pool, 2, 200ms)), (std::vector<std::uint64_t>{2}));
}

TEST_F(RenderPoolTest, FullResultStoreStopsTheWorkersUntilCollected) {
    RenderPool pool = start(3);
    std::vector<RenderRequest> wanted;
    // Forty requests over twelve pages; the tag `n` keeps them apart, so page 0 is asked for with
    // tags 0, 12, 24 and 36.
    for (std::uint64_t n = 0; n < 40; ++n) wanted.push_back(raster(n % 12, n));
    queue_render_requests(pool, wanted);
    // The store takes 32 results, which leaves 8 of the 40 requests unanswered until something is
    // collected.
    ASSERT_TRUE(wait_until([&] { return waiting_result_count(pool) == 32; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(waiting_result_count(pool), 32u);
    // Each of the three workers may have started one more job before the store was full, hence at
    // most 35.
    EXPECT_LE(render_pool_statistics(pool).jobs_started, 32u + 3u);

    const auto results = poll_results(pool, 40);
    ASSERT_EQ(results.size(), 40u);
    std::vector<std::uint64_t> tags;
    for (const RenderResult& r : results) tags.push_back(r.request.tag);
    std::sort(tags.begin(), tags.end());
    // Forty distinct unsigned tags whose largest is 39 can only be 0 to 39, so these checks
    // together show that no request was lost or answered twice.
    EXPECT_EQ(std::adjacent_find(tags.begin(), tags.end()), tags.end());
    EXPECT_EQ(tags.back(), 39u);
}

TEST_F(RenderPoolTest, AnEmptyListDropsAJobStillWaitingForItsDocument) {
    fake->stuck_open = true;
    RenderPool pool = start(1);
    queue_render_requests(pool, {raster(0)});
    // A started parse shows that the worker has taken the job and is now held in the open, before
    // any page job has run.
    ASSERT_TRUE(wait_until([&] { return render_pool_statistics(pool).parses_started == 1; }));
    queue_render_requests(pool, {});
    fake->gate.open();
    // The open can now finish. The pause leaves the worker time to run the job if it failed to
    // notice that the list had been emptied.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(poll_render_pool(pool));
    EXPECT_EQ(fake->jobs_run, 0);
}

TEST_F(RenderPoolTest, AJobDroppedWhileDrawingHasItsResultDiscarded) {
    fake->stuck = {{3, false}};
    RenderPool pool = start(1);
    queue_render_requests(pool, {raster(3)});
    ASSERT_TRUE(wait_until([&] { return fake->jobs_run == 1; }));
    // Page 3 is in the hands of the only worker, so page 1 is drawn after it. By then page 3 is
    // off the list and its finished result has no taker.
    queue_render_requests(pool, {raster(1)});
    fake->gate.open();
    // Waiting for a second result that should not come is what shows that page 3 was discarded.
    EXPECT_EQ(pages_of(poll_results(pool, 2, 300ms)), (std::vector<std::uint64_t>{1}));
}

TEST_F(RenderPoolTest, ACrashingPageIsSkippedLaterButItsTextIsStillTried) {
    fake->crash = {5};
    RenderPool pool = start(2);
    queue_render_requests(pool, {raster(5)});
    auto results = poll_results(pool, 1);
    ASSERT_EQ(results.size(), 1u);
    // Messages count pages from one, requests from zero: index 5 is reported as page 6.
    EXPECT_EQ(results[0].error, "renderer crashed on page 6: boom");
    EXPECT_TRUE(results[0].pixels.empty());

    fake->crash.clear();  // the page would now render, but the pool remembers
    // Tag 1 makes this a new request, yet it is still refused: the pool remembers the page, not
    // the request. The text of the same page is a separate matter and goes through.
    queue_render_requests(pool, {raster(5, 1), text(5)});
    results = poll_results(pool, 2);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].error,
              "page 6 was skipped earlier because rendering failed or took too long");
    // Zero elapsed time marks an answer given without drawing.
    EXPECT_EQ(results[0].elapsed_ms, 0u);
    EXPECT_FALSE(results[1].error);
    EXPECT_TRUE(results[1].page_text);
    EXPECT_EQ(render_pool_statistics(pool).parses_started, 2u)
        << "the crash retired the shared document";
}

TEST_F(RenderPoolTest, WorkersShareOneParseAndRenderRealPages) {
    // No hooks are passed, so the real parser and page job run here.
    RenderPool pool = start_render_pool(small_document(4), 3, {}, false);
    queue_render_requests(pool, {raster(0), raster(1), text(2), raster(3), raster(9)});
    auto results = poll_results(pool, 5);
    ASSERT_EQ(results.size(), 5u);
    for (const RenderResult& r : results) {
        // The document has 4 pages, so index 9 is out of range. It is answered with an error
        // instead of being dropped, which is why five results come back.
        if (r.request.page == 9) {
            EXPECT_EQ(r.error, "page 10 does not exist");
        } else if (r.request.want_text) {
            EXPECT_TRUE(r.page_text);
        } else {
            ASSERT_FALSE(r.error) << *r.error;
            EXPECT_EQ(r.width, 40u);
            EXPECT_EQ(r.height, 30u);
            // One entry for each pixel: 40 by 30 gives 1200.
            EXPECT_EQ(r.pixels.size(), 40u * 30u);
        }
    }
    const RenderPoolStatistics stats = render_pool_statistics(pool);
    EXPECT_EQ(stats.parses_started, 1u);
    // The missing page counts as a started raster job too: pages 0, 1, 3 and 9 make 4, and the
    // text job makes 5.
    EXPECT_EQ(stats.jobs_started, 5u);
    EXPECT_EQ(stats.text_jobs, 1u);
    EXPECT_EQ(stats.raster_jobs, 4u);
}

// Three jobs that each hold their document until all three hold one: they
// can only meet when the workers interpret side by side, each on a document
// of the shared bytes, instead of in turn on the one shared document.
TEST_F(RenderPoolTest, BusyWorkersInterpretSideBySideOnDocumentsOfTheSameBytes) {
    // The mutex guards both sets. Documents are told apart by address; the pointers are only
    // compared, not followed.
    struct Meeting {
        std::mutex mutex;
        std::condition_variable changed;
        std::set<const RenderDocument*> documents;
        std::set<std::uint64_t> page_counts;
    };
    // Held by the hook as well as the test, so a worker that ends later than the test body still
    // has it.
    auto meeting = std::make_shared<Meeting>();
    RenderPoolHooks hooks = fixtures::fake_hooks(fake);
    hooks.page_job = [meeting](RenderDocument& shared, std::uint64_t, RenderCache&,
                               const InterpreterSettings& settings,
                               const std::optional<ReadingParams>&,
                               const RenderRequest&) -> JobOutcome {
        // The turn yields either the shared document or one opened beside it. It stays held while
        // the job waits below, so another worker cannot pass by simply getting its turn on the
        // same document.
        DocumentTurn turn(settings, shared);
        if (!turn.held()) return JobFailure{"the document was not available", false};
        std::unique_lock lock(meeting->mutex);
        meeting->documents.insert(&turn.document());
        meeting->page_counts.insert(turn.document().page_count());
        meeting->changed.notify_all();
        // The wait lets go of the mutex, so the other jobs can enter. The 5 second bound turns a
        // pool that interprets one page at a time into a failed result instead of a hang.
        if (!meeting->changed.wait_for(lock, 5s, [&] { return meeting->documents.size() >= 3; }))
            return JobFailure{"interpreted alone", false};
        return JobSuccess{render::RasterPixels(1), 1, 1, nullptr};
    };
    RenderPool pool = start_render_pool(small_document(4), 3, {}, false, hooks);
    queue_render_requests(pool, {raster(0), raster(1), raster(2)});
    const auto results = poll_results(pool, 3);
    ASSERT_EQ(results.size(), 3u);
    for (const RenderResult& r : results) EXPECT_FALSE(r.error) << *r.error;
    // All three jobs have answered, so the sets no longer change. A single count of 4 shows that
    // the documents beside the shared one have its number of pages.
    EXPECT_EQ(meeting->page_counts, std::set<std::uint64_t>{4});
    EXPECT_EQ(render_pool_statistics(pool).parses_started, 1u)
        << "the documents beside the shared one are no parses of a worker's own";
}

TEST_F(RenderPoolTest, AnUnreadableDocumentAnswersEveryRequest) {
    auto junk =
        std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'x', 'y'});
    RenderPool pool = start_render_pool(junk, 2, {}, false);
    queue_render_requests(pool, {raster(0), raster(1), text(0)});
    const auto results = poll_results(pool, 3);
    ASSERT_EQ(results.size(), 3u);
    for (const RenderResult& r : results) EXPECT_EQ(r.error, "the document could not be parsed");
    EXPECT_EQ(render_pool_statistics(pool).parses_started, 1u)
        << "the failure is kept, not retried";
}

TEST_F(RenderPoolTest, InlinePoolRendersInThePoll) {
    // Four workers are asked for, but inline mode wins and no thread is started.
    RenderPool pool = start_render_pool(small_document(2), 4, {}, true);
    EXPECT_EQ(busy_worker_count(pool), 0u);
    queue_render_requests(pool, {raster(1), raster(0)});
    // No waiting is needed: the poll draws one page and returns it, the most wanted first, so page
    // 1 comes before page 0.
    auto first = poll_render_pool(pool);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->request.page, 1u);
    EXPECT_EQ(first->width, 40u);
    EXPECT_EQ(poll_render_pool(pool)->request.page, 0u);
    EXPECT_FALSE(poll_render_pool(pool));
}

TEST_F(RenderPoolTest, EveryWorkerStartsWithTheFirstRequestAndWorks) {
    RenderPool pool = start(6);
    EXPECT_EQ(busy_worker_count(pool), 0u) << "no thread before anything is asked";
    queue_render_requests(pool, {});
    EXPECT_EQ(busy_worker_count(pool), 0u) << "nor for an empty request list";
    // Set before the pages are queued, so that each worker is held by its first page and six jobs
    // need six workers.
    fake->stuck = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}};
    queue_render_requests(pool, {raster(0), raster(1), raster(2), raster(3), raster(4), raster(5)});
    EXPECT_GE(busy_worker_count(pool), 1u) << "the first worker is there at once";
    EXPECT_TRUE(pool.core().spawner) << "the other five start on a thread of their own";
    ASSERT_TRUE(wait_until([&] { return busy_worker_count(pool) == 6; }));
    // The count goes up when a job begins, so it reaches six while the gate is still closed.
    EXPECT_TRUE(wait_until([&] { return fake->jobs_run == 6; })) << "six pages drawn side by side";
    fake->gate.open();
    EXPECT_EQ(poll_results(pool, 6).size(), 6u);
}

// With every thread but one that the bound allows busy elsewhere, a pool of
// six gets one worker: it draws every page with it and says once why it has
// no more, rather than once for each worker refused.
TEST_F(RenderPoolTest, APoolRefusedThreadsWorksWithThoseItHasAndSaysSoOnce) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Leaves exactly one thread of the program's limit free, which the pool's first worker takes.
    const std::vector<WorkerThread> busy = held_threads(worker_thread_limit() - 1, released);
    ASSERT_EQ(busy.size(), worker_thread_limit() - 1);
    auto refusals = std::make_shared<std::vector<std::string>>();
    RenderPoolHooks hooks = fixtures::fake_hooks(fake);
    hooks.log_error = [refusals](std::string_view, std::string_view message) {
        refusals->emplace_back(message);
    };
    {
        RenderPool pool = start_render_pool(small_document(12), 6, {}, false, std::move(hooks));
        queue_render_requests(pool,
                              {raster(0), raster(1), raster(2), raster(3), raster(4), raster(5)});
        std::vector<std::uint64_t> drawn = pages_of(poll_results(pool, 6));
        std::ranges::sort(drawn);
        EXPECT_EQ(drawn, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_LE(busy_worker_count(pool), 1u);
    }
    // The pool is gone by now. Releasing the threads while it still ran could have given it the
    // further workers that this test says it does without.
    release.set_value();
    ASSERT_EQ(refusals->size(), 1u);
    EXPECT_NE(refusals->front().find("worker threads are busy"), std::string::npos)
        << refusals->front();
}

// Workers that find no work give their threads back, so that pools of
// documents open but not drawn hold none; work that comes starts them
// again.
TEST_F(RenderPoolTest, IdleWorkersGiveTheirThreadsBackAndStartAgainForWork) {
    RenderPoolHooks hooks = fixtures::fake_hooks(fake);
    // Short enough for the workers to leave within the test instead of after the usual 10 seconds.
    hooks.idle_for = 50ms;
    RenderPool pool = start_render_pool(small_document(12), 3, {}, false, std::move(hooks));
    queue_render_requests(pool, {raster(0), raster(1), raster(2)});
    EXPECT_EQ(poll_results(pool, 3).size(), 3u);
    ASSERT_TRUE(wait_until([&] { return busy_worker_count(pool) == 0; }))
        << "idle workers still hold their threads";
    fake->stuck = {{4, false}, {5, false}};
    queue_render_requests(pool, {raster(4), raster(5)});
    // The pool may have three workers, but two jobs call for only two, and both pages are held so
    // that one worker cannot draw them in turn.
    EXPECT_TRUE(wait_until([&] { return busy_worker_count(pool) == 2; }))
        << "two pages drawn side by side again";
    fake->gate.open();
    std::vector<std::uint64_t> drawn = pages_of(poll_results(pool, 2));
    std::ranges::sort(drawn);
    EXPECT_EQ(drawn, (std::vector<std::uint64_t>{4, 5}));
}

// Work queued while an idle worker decides to give its thread back is
// taken all the same, without a poll to start the worker again.
TEST_F(RenderPoolTest, WorkQueuedAsAnIdleWorkerLeavesIsDrawnWithoutAPoll) {
    // The two promises form a handshake: the worker reports that its wait ran out, then stands
    // still until the test has queued more work.
    std::promise<void> deciding;
    std::promise<void> queued;
    std::shared_future<void> queued_seen = queued.get_future().share();
    std::atomic<bool> first = true;
    RenderPoolHooks hooks = fixtures::fake_hooks(fake);
    hooks.idle_for = 20ms;
    hooks.before_leaving = [&, queued_seen] {
        // The hook runs again at each later idle wait, and setting a promise twice throws. The
        // exchange lets only the first call through.
        if (!first.exchange(false)) return;
        deciding.set_value();
        (void)queued_seen.wait_for(10s);
    };
    RenderPool pool = start_render_pool(small_document(12), 1, {}, false, std::move(hooks));
    queue_render_requests(pool, {raster(0)});
    ASSERT_EQ(pages_of(poll_results(pool, 1)), std::vector<std::uint64_t>{0});
    ASSERT_EQ(deciding.get_future().wait_for(10s), std::future_status::ready);
    // The worker is now inside the hook, past its wait but before its decision, which is the
    // moment a request could be missed.
    queue_render_requests(pool, {raster(1)});
    queued.set_value();
    // Looks at the store instead of polling, because a poll could itself start a worker and hide
    // the loss.
    EXPECT_TRUE(wait_until([&] { return waiting_result_count(pool) > 0; }))
        << "the page queued meanwhile waits for a worker gone";
    EXPECT_EQ(pages_of(poll_results(pool, 1)), std::vector<std::uint64_t>{1});
}

// Render workers beyond a pool's first leave some of the program's threads
// to other work: with all but those busy, a pool draws with one worker, and
// a tool's job still gets a thread.
TEST_F(RenderPoolTest, WorkersBeyondTheFirstLeaveThreadsToOtherWork) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // With a limit of 16, for example, 4 are left to other work and 11 are held here. Of the 5
    // still free the first render worker takes one, and the last 4 are out of reach for a second.
    const std::size_t others = worker_thread_limit() - threads_left_by_render_workers() - 1;
    const std::vector<WorkerThread> busy = held_threads(others, released);
    ASSERT_EQ(busy.size(), others);
    RenderPoolHooks hooks = fixtures::fake_hooks(fake);
    hooks.log_error = [](std::string_view, std::string_view) {};
    fake->stuck = {{0, false}, {1, false}, {2, false}};
    RenderPool pool = start_render_pool(small_document(12), 3, {}, false, std::move(hooks));
    queue_render_requests(pool, {raster(0), raster(1), raster(2)});
    ASSERT_TRUE(wait_until([&] { return fake->jobs_run == 1; }));
    // Time for a second worker to appear if the pool were to take one of the threads it should
    // leave.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(busy_worker_count(pool), 1u);
    auto job = start_worker_thread("job", [] {});
    EXPECT_TRUE(job) << "a job found no thread left";
    fake->gate.open();
    // With the gate open the single worker draws the three pages one after another.
    EXPECT_EQ(poll_results(pool, 3).size(), 3u);
    release.set_value();
}

// While the first page is drawn, its text waits with idle workers about
// (the next page of the first screen has been drawn beside it); it is
// read once the first page is answered.
TEST_F(RenderPoolTest, TheFirstPagesTextWaitsForItsDrawingAndFollowsIt) {
    fake->stuck = {{0, false}};
    RenderPool pool = start(3);
    queue_render_requests(pool, {raster(0), text(0), raster(1)});
    // The waiting result is page 1, since page 0 is held at the gate.
    ASSERT_TRUE(wait_until([&] { return waiting_result_count(pool) == 1; }));
    {
        // The queue is read directly because no result can tell a text held back from one merely
        // slow. Its mutex is needed, as the workers use the same queue.
        RenderQueue& queue = pool.core().shared->queue;
        std::lock_guard lock(queue.mutex);
        EXPECT_EQ(queue.pending, std::vector<RenderRequest>{text(0)});
        // The text is pending, yet nothing may be taken. This is what keeps the idle workers
        // asleep instead of reading the text beside the first page.
        EXPECT_FALSE(has_work_to_take(queue));
    }
    EXPECT_EQ(fake->jobs_run, 2);
    fake->gate.open();
    const auto results = poll_results(pool, 3);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(std::any_of(results.begin(), results.end(),
                            [](const RenderResult& r) { return r.page_text != nullptr; }));
}

// Whatever ends the first page's drawing lets the work it held back go:
// its failure, or its leaving the wanted list while it is still drawn.
TEST_F(RenderPoolTest, WorkHeldBackByTheFirstPageGoesWhenItFailsOrIsNoLongerWanted) {
    {
        fake->crash = {0};
        RenderPool pool = start(2);
        queue_render_requests(pool, {raster(0), text(1)});
        const auto results = poll_results(pool, 2);
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].error, "renderer crashed on page 1: boom");
        EXPECT_TRUE(results[1].page_text);
    }
    fake->crash.clear();
    fake->stuck = {{0, false}};
    RenderPool pool = start(2);
    // The counter belongs to the fake and runs on from the pool above, so the second part counts
    // from here.
    const int jobs_before = fake->jobs_run;
    queue_render_requests(pool, {raster(0), text(1)});
    ASSERT_TRUE(wait_until([&] { return fake->jobs_run == jobs_before + 1; }));
    // Page 0 leaves the list while a worker is still held in it, which leaves only the text
    // wanted.
    queue_render_requests(pool, {text(1)});
    // The gate stays closed until TearDown, so an answer here cannot have waited for page 0 to
    // finish.
    const auto results = poll_results(pool, 1);
    ASSERT_EQ(results.size(), 1u) << "the text came while the dropped page is still drawn";
    EXPECT_TRUE(results[0].page_text);
}

TEST_F(RenderPoolTest, APoolShutDownWhileItsWorkersStartLeavesNoneRunning) {
    // Where the shutdown falls among the starting workers differs from run to run; twenty rounds
    // give it many chances to hit an awkward moment.
    for (int round = 0; round < 20; ++round) {
        RenderPool pool = start(6);
        queue_render_requests(pool, {raster(0)});
        std::vector<WorkerThread> handles = shutdown_render_pool(std::move(pool));
        // The first worker is started before the queue call returns, so there is at least one
        // handle; how many others made it is left open.
        EXPECT_GE(handles.size(), 1u);
        EXPECT_TRUE(wait_until([&] {
            return std::all_of(handles.begin(), handles.end(),
                               [](const WorkerThread& worker) { return worker.finished(); });
        }));
    }
}

// Workers start as the jobs need them: a lone first page gets one worker,
// and a page asked for while it is busy gets another instead of waiting.
TEST_F(RenderPoolTest, WorkersStartForTheJobsThatNoStartedWorkerHas) {
    RenderPool pool = start(4);
    // Page 1 is left out, so it can be answered while page 0 still occupies the first worker.
    fake->stuck = {{0, false}, {2, false}, {3, false}, {4, false}};
    queue_render_requests(pool, {raster(0)});
    ASSERT_TRUE(wait_until([&] { return fake->jobs_run == 1; }));
    EXPECT_EQ(busy_worker_count(pool), 1u) << "one page, one worker";
    EXPECT_FALSE(pool.core().spawner);
    // Page 0 has to be listed again: a list replaces the one before it, and leaving the page out
    // would discard its drawing.
    queue_render_requests(pool, {raster(0), raster(1)});
    const std::vector<RenderResult> second = poll_results(pool, 1);
    ASSERT_EQ(second.size(), 1u) << "page 1 waited for the busy worker";
    EXPECT_EQ(second[0].request.page, 1u);
    EXPECT_EQ(busy_worker_count(pool), 2u);
    queue_render_requests(pool, {raster(0), raster(2), raster(3), raster(4)});
    // One worker still holds page 0 and the one that drew page 1 takes another page, so two more
    // must start. Five jobs are pages 0 to 4, each begun once.
    EXPECT_TRUE(wait_until([&] { return busy_worker_count(pool) == 4 && fake->jobs_run == 5; }))
        << "the rest start once more jobs wait than workers run";
    fake->gate.open();
    std::vector<std::uint64_t> drawn = pages_of(poll_results(pool, 4));
    std::ranges::sort(drawn);
    EXPECT_EQ(drawn, (std::vector<std::uint64_t>{0, 2, 3, 4})) << "no answer lost";
    EXPECT_FALSE(poll_render_pool(pool));
}

TEST_F(RenderPoolTest, WorkerCountZeroStartsOneNamedWorker) {
    RenderPool pool = start(0);
    queue_render_requests(pool, {raster(0)});
    EXPECT_EQ(busy_worker_count(pool), 1u);
    EXPECT_FALSE(pool.core().spawner) << "a single worker needs no thread to start the others";
    ASSERT_EQ(poll_results(pool, 1).size(), 1u);
    // The worker threads write the names, so they are read under the lock.
    std::lock_guard lock(fake->names_mutex);
    ASSERT_EQ(fake->thread_names.size(), 1u);
    // The full name, tessolan-render-0, has 17 characters; the cut after 15 removes the dash and
    // the number.
    EXPECT_EQ(fake->thread_names[0], "tessolan-render") << "the system keeps 15 bytes";
    EXPECT_EQ(render_worker_name(0), "tessolan-render-0");
}

TEST_F(RenderPoolTest, DroppingThePoolDoesNotWaitForABusyWorker) {
    fake->stuck = {{0, false}};
    std::vector<WorkerThread> handles;
    {
        RenderPool pool = start(2);
        queue_render_requests(pool, {raster(0), raster(1)});
        // The second worker draws page 1 beside the first one's job and waits.
        ASSERT_EQ(poll_results(pool, 1).size(), 1u);
        ASSERT_EQ(busy_worker_count(pool), 2u);
        const auto before = std::chrono::steady_clock::now();
        // The gate is still closed, so a shutdown that waited for page 0 would not come back in
        // time.
        handles = shutdown_render_pool(std::move(pool));
        EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    }
    ASSERT_EQ(handles.size(), 2u);
    // The return value is the number of handles left: one here, for the worker held in page 0, and
    // zero once the gate opens.
    EXPECT_TRUE(wait_until([&] { return reap_finished_workers(handles) == 1; }))
        << "the idle worker ends when its channel closes";
    fake->gate.open();
    EXPECT_TRUE(wait_until([&] { return reap_finished_workers(handles) == 0; }))
        << "the busy one ends after its page";
}

// The bytes of a pool, noting the thread that frees them.
struct NotedBytes {
    // Shared with the deleter, which may run after this object is gone. A default thread id means
    // that the bytes have not been freed yet.
    std::shared_ptr<std::atomic<std::thread::id>> freed_on =
        std::make_shared<std::atomic<std::thread::id>>();
    // Has to be declared after `freed_on`, because members are initialised in order and the
    // deleter copies that pointer.
    DocumentBytes bytes{new std::vector<std::uint8_t>(*small_document(3)),
                        [freed_on = freed_on](const std::vector<std::uint8_t>* gone) {
                            freed_on->store(std::this_thread::get_id());
                            delete gone;
                        }};
};

TEST_F(RenderPoolTest, AReleasedPoolIsLetGoOfOffTheCallersThread) {
    // Never drawn, the pool alone holds its bytes; drawing, a worker busy
    // with a page holds them too.
    for (const bool drawing : {false, true}) {
        // A fake for each round, so that the second starts with a gate not yet opened.
        fake = std::make_shared<fixtures::FakeRenderer>();
        fake->stuck = {{1, false}};
        NotedBytes noted;
        RenderPool pool = start_render_pool(noted.bytes, 2, {}, false,
                                            fixtures::fake_hooks(fake, kRenderTimeLimit));
        // Gives up the test's own share. Otherwise the last one would be dropped on this thread
        // and the noted id would prove nothing.
        noted.bytes.reset();
        if (drawing) {
            queue_render_requests(pool, {raster(1)});
            ASSERT_TRUE(wait_until([&] { return busy_worker_count(pool) >= 1; }));
        }
        const auto before = std::chrono::steady_clock::now();
        release_render_pool(std::move(pool));
        EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << drawing;
        // In the drawing round a worker held in page 1 may still share the bytes, so they can be
        // freed only after it is let go.
        fake->gate.open();
        ASSERT_TRUE(wait_until([&] { return noted.freed_on->load() != std::thread::id(); }))
            << "everything the pool held is let go of: " << drawing;
        EXPECT_NE(noted.freed_on->load(), std::this_thread::get_id()) << drawing;
    }
}

TEST(EndedWorker, ItsSlotIsFreedAndItsJobPendingAgain) {
    // No pool and no threads: the shared state is built alone and the test plays the worker's
    // part, so the steps happen in a fixed order.
    PoolShared shared(fixtures::small_document(4), {},
                      fixtures::fake_hooks(std::make_shared<fixtures::FakeRenderer>()));
    shared.slots.resize(2);
    {
        std::lock_guard lock(shared.queue.mutex);
        replace_wanted(shared.queue, {raster(2), raster(3)});
        // Taking the request moves it from pending to in flight, as it would be when a worker ends
        // in the middle of a job.
        ASSERT_EQ(take_next_request(shared.queue), raster(2));
    }
    // Fills the slot as a worker busy with this job would have left it. The index passed below
    // must be that of the same slot.
    shared.slots[1].request = raster(2);
    shared.slots[1].phase = JobPhase::SharedDocument;
    release_slot_of_ended_worker(shared, 1);
    EXPECT_FALSE(shared.slots[1].request) << "the poll finds no job to give up";
    std::lock_guard lock(shared.queue.mutex);
    EXPECT_FALSE(shared.queue.in_flight.contains(raster(2)));
    // Page 3 is still pending as well, so getting page 2 first shows that the returned job has its
    // old rank again and is not put at the end.
    EXPECT_EQ(take_next_request(shared.queue), raster(2)) << "the job is taken again";
}

}  // namespace
}  // namespace ts::renderpool

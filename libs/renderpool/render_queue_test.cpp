/*
 * Drives the queue through its whole cycle of wanting, taking, delivering and collecting, and
 * checks the public fields after each step. Small builders make requests and finished results, so
 * nothing is really rendered. The mutex is not taken, because no queue here is used by more than
 * one thread; the hash key test starts threads, but each builds its own queues. Many tests drain
 * the queue first, since that puts requests in flight as real workers would.
 */
#include "renderpool/render_queue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <thread>

namespace ts::renderpool {
namespace {

// These requests share one scale and draw whole pages, so the first one taken becomes the lead yet
// holds none of the others back. Tests that use only this builder see plain wanted order.
RenderRequest page(std::uint64_t n, std::uint64_t tag = 0) {
    return {n, tag, WholePage{}, 1.0f, false, false};
}

std::vector<std::uint64_t> queued_pages_of(const std::vector<RenderRequest>& requests) {
    std::vector<std::uint64_t> pages;
    for (const RenderRequest& r : requests) pages.push_back(r.page);
    return pages;
}

// Takes everything pending, in the order workers would.
std::vector<std::uint64_t> drain(RenderQueue& queue) {
    // Stops at the first empty answer, which a full store or a lead holding work back gives too.
    // What was taken stays in flight.
    std::vector<std::uint64_t> taken;
    while (auto request = take_next_request(queue)) taken.push_back(request->page);
    return taken;
}

// The size is computed from the entry because the result has been moved into it. With no flags
// given, the result counts as valid.
ResultEntry finished(const RenderRequest& request, std::vector<SharedFlag> flags = {}) {
    RenderResult result;
    result.request = request;
    result.pixels.resize(1);
    ResultEntry entry{std::move(result), std::move(flags), 0};
    entry.size = result_entry_size(entry.result);
    return entry;
}

TEST(RenderQueue, DuplicatesCollapseAndTheFirstRequestIsTakenFirst) {
    RenderQueue queue;
    replace_wanted(queue, {page(4), page(1), page(4), page(9), page(1, 7)});
    EXPECT_EQ(queue.wanted.size(), 4u);
    // The second page 4 takes up no position, so page 9 sits at 2 rather than 3.
    EXPECT_EQ(queue.wanted.at(page(9)), 2u);
    // Page 1 appears twice because the request with tag 7 is a separate one.
    EXPECT_EQ(drain(queue), (std::vector<std::uint64_t>{4, 1, 9, 1}));
    EXPECT_EQ(queue.in_flight.size(), 4u);
}

TEST(RenderQueue, RequestsDifferingOnlyInTagOrRegionAreDistinct) {
    const RenderRequest whole_a{3, 1, WholePage{}, 2.0f, false, false};
    RenderRequest tagged = whole_a;
    tagged.tag = 2;
    RenderRequest region = whole_a;
    region.target = PageRegion{0, 0, 10, 10};
    RenderQueue queue;
    // Only the repeated whole_a collapses, leaving three of the four.
    replace_wanted(queue, {whole_a, tagged, region, whole_a});
    EXPECT_EQ(queue.pending.size(), 3u);
}

TEST(RenderQueue, InFlightAndAnsweredRequestsAreNotPendingAgain) {
    RenderQueue queue;
    replace_wanted(queue, {page(1), page(2), page(3)});
    const auto first = take_next_request(queue);
    ASSERT_EQ(first->page, 1u);
    // Page 2 now waits as a result while page 1 is still in flight, so the next list finds one
    // request in each state.
    ResultEntry second = finished(*take_next_request(queue));
    ASSERT_EQ(try_deliver(queue, second), Delivery::Stored);

    const auto no_longer_wanted = replace_wanted(queue, {page(3), page(2), page(1)});
    EXPECT_TRUE(no_longer_wanted.empty());
    EXPECT_EQ(queued_pages_of(queue.pending), (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(queue.results.size(), 1u);

    // Only page 1 is reported, since it alone is in flight; page 2 is a waiting result and is
    // simply dropped.
    EXPECT_EQ(queued_pages_of(replace_wanted(queue, {page(3)})), (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(queue.results.empty()) << "a waiting result no longer wanted is dropped";
    EXPECT_EQ(queue.result_bytes, 0u);
}

TEST(RenderQueue, InvalidWaitingResultsAreDroppedAndRenderedAgain) {
    RenderQueue queue;
    replace_wanted(queue, {page(1)});
    const SharedFlag valid = new_flag(true);
    ResultEntry entry = finished(*take_next_request(queue), {valid});
    ASSERT_EQ(try_deliver(queue, entry), Delivery::Stored);
    // Cleared after storing, so delivery accepted the result and only the next replace_wanted
    // notices.
    valid->store(false);
    replace_wanted(queue, {page(1)});
    EXPECT_TRUE(queue.results.empty());
    EXPECT_EQ(queued_pages_of(queue.pending), (std::vector<std::uint64_t>{1}));
}

TEST(RenderQueue, CollectsTheMostWantedFirstAndFollowsReordering) {
    RenderQueue queue;
    replace_wanted(queue, {page(7), page(2), page(5)});
    // Delivered in the reverse of wanted order, so that collecting in order of arrival would fail
    // the test.
    for (std::uint64_t n : {5, 2, 7}) {
        ResultEntry entry = finished(page(n));
        // The request is put in flight by hand in place of a take; delivery removes it again.
        queue.in_flight.insert(page(n));
        ASSERT_EQ(try_deliver(queue, entry), Delivery::Stored);
    }
    EXPECT_EQ(collect_most_wanted(queue)->request.page, 7u);
    // Under the old list page 2 would come next. The new one puts page 5 at position 0, and the
    // waiting results follow it without being moved.
    replace_wanted(queue, {page(5), page(2)});
    EXPECT_EQ(collect_most_wanted(queue)->request.page, 5u);
    EXPECT_EQ(collect_most_wanted(queue)->request.page, 2u);
    EXPECT_FALSE(collect_most_wanted(queue));
}

TEST(RenderQueue, CollectingRequeuesResultsMadeInvalid) {
    RenderQueue queue;
    replace_wanted(queue, {page(1), page(2)});
    const SharedFlag valid = new_flag(true);
    drain(queue);
    ResultEntry stale = finished(page(1), {valid});
    ResultEntry good = finished(page(2));
    ASSERT_EQ(try_deliver(queue, stale), Delivery::Stored);
    ASSERT_EQ(try_deliver(queue, good), Delivery::Stored);
    valid->store(false);
    // Page 1 is wanted more but its flag is cleared, so the same call requeues it and goes on to
    // page 2.
    EXPECT_EQ(collect_most_wanted(queue)->request.page, 2u);
    EXPECT_EQ(queued_pages_of(queue.pending), (std::vector<std::uint64_t>{1}));
}

TEST(RenderQueue, DeliveryRefusesWhatIsUnwantedInvalidOrShutDown) {
    RenderQueue queue;
    replace_wanted(queue, {page(1)});
    ResultEntry unwanted = finished(*take_next_request(queue));
    // An empty list makes page 1 unwanted while it is in flight; it leaves flight only when its
    // result is delivered and dropped.
    replace_wanted(queue, {});
    EXPECT_EQ(try_deliver(queue, unwanted), Delivery::Dropped);
    EXPECT_TRUE(queue.in_flight.empty());

    replace_wanted(queue, {page(1)});
    ResultEntry invalid = finished(*take_next_request(queue), {new_flag(false)});
    EXPECT_EQ(try_deliver(queue, invalid), Delivery::Requeued);
    EXPECT_EQ(queued_pages_of(queue.pending), (std::vector<std::uint64_t>{1}));

    // Takes page 1 again, which the requeue above made pending.
    ResultEntry late = finished(*take_next_request(queue));
    shut_down_queue(queue);
    EXPECT_EQ(try_deliver(queue, late), Delivery::ShutDown);
    EXPECT_FALSE(take_next_request(queue));
    // After shutdown the new list is ignored, so the wanted map stays empty as well.
    EXPECT_TRUE(replace_wanted(queue, {page(1)}).empty());
    EXPECT_TRUE(queue.wanted.empty());
}

TEST(RenderQueue, StoreHoldsThirtyTwoResults) {
    RenderQueue queue;
    std::vector<RenderRequest> list;
    // Forty requests, of which 33 are taken below. Seven stay pending, so the refused take can
    // only be due to the full store.
    for (std::uint64_t n = 0; n < 40; ++n) list.push_back(page(n));
    replace_wanted(queue, list);
    // One more job was taken before the store filled up.
    std::vector<ResultEntry> entries;
    for (std::uint64_t n = 0; n <= kResultCountBudget; ++n)
        entries.push_back(finished(*take_next_request(queue)));
    for (std::uint64_t n = 0; n < kResultCountBudget; ++n)
        ASSERT_EQ(try_deliver(queue, entries[n]), Delivery::Stored);
    EXPECT_FALSE(take_next_request(queue)) << "workers stop taking work while the store is full";
    // The entry is untouched by this refusal, which is why it can be delivered again once one
    // result has been collected.
    EXPECT_EQ(try_deliver(queue, entries.back()), Delivery::Full);
    ASSERT_TRUE(collect_most_wanted(queue));
    EXPECT_EQ(try_deliver(queue, entries.back()), Delivery::Stored);
}

TEST(RenderQueue, StoreHoldsThirtyTwoMebibytesButAcceptsOneLargerResultAlone) {
    RenderQueue queue;
    replace_wanted(queue, {page(1), page(2), page(3)});
    drain(queue);
    ResultEntry first = finished(page(1));
    ResultEntry second = finished(page(2));
    ResultEntry huge = finished(page(3));
    // Only the recorded size counts against the budget, so no large buffers are needed. Two
    // entries of 20 MiB make 40 MiB, above the 32 MiB limit.
    first.size = second.size = 20u << 20;
    huge.size = 40u << 20;
    EXPECT_EQ(try_deliver(queue, first), Delivery::Stored);
    EXPECT_EQ(try_deliver(queue, second), Delivery::Full);
    // Empties the store, which is the one condition under which the 40 MiB entry can be accepted.
    collect_most_wanted(queue);
    EXPECT_EQ(try_deliver(queue, huge), Delivery::Stored) << "nothing waits, so it is accepted";
    EXPECT_EQ(queue.result_bytes, 40u << 20);
    EXPECT_FALSE(take_next_request(queue));
}

TEST(RenderQueue, MadeUpResultsGoFirstAndMakeRoom) {
    RenderQueue queue;
    std::vector<RenderRequest> list;
    // Pages 0 to 32, one more than the store holds. The first 32 are delivered below and page 32
    // is left in flight for the made-up result.
    for (std::uint64_t n = 0; n <= kResultCountBudget; ++n) list.push_back(page(n));
    replace_wanted(queue, list);
    drain(queue);
    for (std::uint64_t n = 0; n < kResultCountBudget; ++n) {
        ResultEntry entry = finished(page(n));
        ASSERT_EQ(try_deliver(queue, entry), Delivery::Stored);
    }
    push_made_up_result(queue, made_up_error(page(kResultCountBudget), "overran"));
    EXPECT_EQ(queue.results.size(), kResultCountBudget);
    EXPECT_EQ(queue.results.front().result.error, "overran");
    // Page 31 was delivered last and so stood at the back, where eviction starts.
    EXPECT_EQ(queued_pages_of(queue.pending), (std::vector<std::uint64_t>{kResultCountBudget - 1}))
        << "the evicted result's request is rendered again";
    EXPECT_FALSE(queue.in_flight.contains(page(kResultCountBudget)));

    // Page 99 is in no list, so the call returns before it evicts or stores anything.
    push_made_up_result(queue, made_up_error(page(99), "not wanted"));
    EXPECT_NE(queue.results.front().result.error, "not wanted");
}

TEST(RenderQueue, RequeueKeepsWantedOrder) {
    RenderQueue queue;
    replace_wanted(queue, {page(0), page(1), page(2), page(3)});
    drain(queue);
    // Returned out of order, so each insertion has to find its own place by wanted position.
    for (std::uint64_t n : {2, 0, 3, 1}) requeue_request(queue, page(n));
    // Page 2 is already pending, so this adds no second copy; the drain below would show one.
    requeue_request(queue, page(2));
    EXPECT_EQ(drain(queue), (std::vector<std::uint64_t>{0, 1, 2, 3}));
}

RenderRequest drawn_at(std::uint64_t n, float scale, std::uint64_t tag = 0) {
    return {n, tag, WholePage{}, scale, false, false};
}

// Wanting text keeps a request from leading and from starting beside a lead, even one at the same
// scale.
RenderRequest text_of(std::uint64_t n) { return {n, 0, WholePage{}, 1.0f, true, false}; }

RenderRequest tile_of(std::uint64_t n, float scale) {
    return {n, 0, PageRegion{0, 0, 256, 256}, scale, false, false};
}

// The first page drawn, then the rest of the first screen beside it; its
// text, a tile and a thumbnail wait until the first page leaves flight,
// whichever way it leaves.
TEST(RenderQueue, TheFirstPageDrawnHoldsBackOtherKindsOfWorkUntilItLeavesFlight) {
    const RenderRequest first = drawn_at(0, 2.0f);
    // Page 1 at scale 2 may start beside the lead. Each of the others fails a condition: the text
    // request wants text, the tile has the right scale but covers a region, and the last draws a
    // whole page at another scale.
    const std::vector<RenderRequest> others{text_of(0), drawn_at(1, 2.0f), tile_of(0, 2.0f),
                                            drawn_at(0, 0.25f, 9)};
    struct Case {
        const char* way;
        std::function<void(RenderQueue&)> leave;
    };
    // The last case never delivers the first page: it stays in flight, and the new list alone must
    // end its lead.
    const std::vector<Case> cases{
        {"delivered",
         [&](RenderQueue& queue) {
             ResultEntry entry = finished(first);
             ASSERT_EQ(try_deliver(queue, entry), Delivery::Stored);
         }},
        {"answered with an error",
         [&](RenderQueue& queue) { push_made_up_result(queue, made_up_error(first, "overran")); }},
        {"delivered invalid, so pending again",
         [&](RenderQueue& queue) {
             ResultEntry entry = finished(first, {new_flag(false)});
             ASSERT_EQ(try_deliver(queue, entry), Delivery::Requeued);
         }},
        {"no longer wanted", [&](RenderQueue& queue) { replace_wanted(queue, others); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        RenderQueue queue;
        std::vector<RenderRequest> wanted{first};
        wanted.insert(wanted.end(), others.begin(), others.end());
        replace_wanted(queue, wanted);
        EXPECT_EQ(take_next_request(queue), first);
        // The text request is wanted more than page 1 but is passed over, which shows that the
        // search skips held-back work rather than stopping at it.
        EXPECT_EQ(take_next_request(queue), drawn_at(1, 2.0f)) << "the first screen's other page";
        // Three requests are pending, yet none may start beside the lead.
        EXPECT_FALSE(has_work_to_take(queue));
        EXPECT_FALSE(take_next_request(queue));
        EXPECT_EQ(queue.pending.size(), 3u);

        c.leave(queue);
        std::vector<RenderRequest> taken;
        while (auto request = take_next_request(queue)) taken.push_back(*request);
        // Counted one by one rather than compared as a list, because the first page is taken again
        // as well in the case that makes it pending.
        EXPECT_EQ(std::count(taken.begin(), taken.end(), text_of(0)), 1);
        EXPECT_EQ(std::count(taken.begin(), taken.end(), tile_of(0, 2.0f)), 1);
        EXPECT_EQ(std::count(taken.begin(), taken.end(), drawn_at(0, 0.25f, 9)), 1);
        EXPECT_TRUE(queue.pending.empty());
    }
}

// Only a first request that draws a whole page leads; once it left flight,
// asking for it again holds nothing back.
TEST(RenderQueue, OnlyTheFirstWholePageDrawLeadsAndOnlyOnce) {
    RenderQueue text_first;
    replace_wanted(text_first, {text_of(0), tile_of(0, 2.0f), drawn_at(1, 3.0f)});
    // The text request used up the chance to lead, so the whole page taken last does not become
    // one, and nothing is held back.
    EXPECT_EQ(drain(text_first), (std::vector<std::uint64_t>{0, 0, 1}));

    RenderQueue asked_again;
    replace_wanted(asked_again, {drawn_at(0, 2.0f)});
    ResultEntry entry = finished(*take_next_request(asked_again));
    ASSERT_EQ(try_deliver(asked_again, entry), Delivery::Stored);
    ASSERT_TRUE(collect_most_wanted(asked_again));
    // The first page is neither in flight nor waiting after its collection, so listing it again
    // makes it pending once more.
    replace_wanted(asked_again, {drawn_at(0, 2.0f), text_of(0)});
    EXPECT_EQ(take_next_request(asked_again), drawn_at(0, 2.0f));
    // Taking the page again did not restore its lead. If it had, this text request would be held
    // back and the take would give nothing.
    EXPECT_EQ(take_next_request(asked_again), text_of(0));
}

TEST(RenderQueue, EntrySizeCountsPixelsErrorAndText) {
    RenderResult raster;
    raster.pixels.resize(100);
    // 100 pixels at 4 bytes each.
    EXPECT_EQ(result_entry_size(raster), sizeof(RenderResult) + 400);
    RenderResult error;
    error.error = "twelve bytes";
    EXPECT_EQ(result_entry_size(error), sizeof(RenderResult) + 12);

    std::vector<TextRun> runs(2);
    runs[0].text = "ab";
    runs[1].text = "c";
    auto page_text = PageText::from_sequences(runs, {0, 0}, {false, false});
    ASSERT_TRUE(page_text);
    RenderResult text;
    text.page_text = std::make_shared<const PageText>(std::move(*page_text));
    // Besides the structures: 8 for two line ids of 4 bytes, 2 for two space flags counted as one
    // byte each, and 3 for the characters of "ab" and "c".
    EXPECT_EQ(result_entry_size(text),
              sizeof(RenderResult) + sizeof(PageText) + 2 * sizeof(TextRun) + 8 + 2 + 3);
}

// Every table keys its hash afresh, on one thread or on several at once, so
// that requests aimed at one table's collisions do not carry to another.
TEST(RenderQueue, EveryTableDrawsItsOwnHashKey) {
    constexpr int kThreads = 4;
    constexpr int kQueues = 50;
    // Sized before the threads start and not resized afterwards. Each thread appends only to its
    // own inner vector, so no lock is needed.
    std::vector<std::vector<std::uint64_t>> keys(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&keys, t] {
            for (int q = 0; q < kQueues; ++q) {
                const RenderQueue queue;
                keys[static_cast<std::size_t>(t)].push_back(queue.wanted.hash_function().seed);
                keys[static_cast<std::size_t>(t)].push_back(queue.in_flight.hash_function().seed);
            }
        });
    }
    // Joining first makes the threads' writes visible to the reads below.
    for (std::thread& thread : threads) thread.join();
    std::set<std::uint64_t> distinct;
    for (const std::vector<std::uint64_t>& drawn : keys)
        distinct.insert(drawn.begin(), drawn.end());
    // Two tables in each of 50 queues on 4 threads give 400 keys. Within a thread the generator
    // does not repeat; between threads, distinct keys rest on separate random seeds, where a clash
    // among 64-bit values is vanishingly unlikely.
    EXPECT_EQ(distinct.size(), std::size_t{2 * kThreads * kQueues});
}

}  // namespace
}  // namespace ts::renderpool

/*
 * Tests how a search over 200 pages is spread across frames, with the page caches filled by hand
 * in place of the render pool. The tests check which texts are asked for, how far one call gets on
 * its budget and when another frame is needed. A budget of zero makes the timing predictable: each
 * call then searches exactly one waiting text.
 */
#include "ui/canvas/find_worker.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/find.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

struct FindWorkerFixture : ::testing::Test {
    ViewState view = new_view_state(testing::pages_of(200), {});
    PageCaches caches;

    // Texts already in the caches are searched within this call, so whether a test fills them
    // before or after it matters.
    void start(const std::string& query, std::uint64_t current) {
        view.current_page = current;
        view.find = FindState{};
        view.find->input = query;
        start_find(view, caches.page_texts);
    }
};

TEST_F(FindWorkerFixture, AsksForTheNearestPagesTheSearchStillNeeds) {
    // Around page 100 both neighbours drop out, 101 as known and 99 as failed, so 102 and 98
    // follow directly. At either end of the document only one side is left.
    struct Case {
        std::uint64_t current;
        std::size_t limit;
        std::vector<std::uint64_t> pages;
    } cases[] = {
        {100, 5, {100, 102, 98, 103, 97}},
        {0, 3, {0, 1, 2}},
        {199, 4, {199, 198, 197, 196}},
        {100, 0, {}},
    };
    // Page 101's text is known (and so searched at the start), page 99 failed.
    caches.page_texts[101] = testing::line_of_words({"known"});
    caches.text_errors[99] = "failed";
    for (const Case& c : cases) {
        start("needle", c.current);
        EXPECT_EQ(search_text_pages(view, caches, c.limit), c.pages) << "current " << c.current;
    }
    start("   ", 100);
    EXPECT_TRUE(search_text_pages(view, caches).empty()) << "a blank query searches nothing";
}

TEST_F(FindWorkerFixture, OneFrameSearchesWithinItsBudgetAndTheRestFollows) {
    // Started before the texts exist, so all the searching is left to the calls below.
    start("needle", 50);
    for (std::uint64_t page = 0; page < 200; ++page)
        caches.page_texts[page] =
            testing::line_of_words(page % 7 == 3 ? std::vector<std::string>{"a", "needle"}
                                                 : std::vector<std::string>{"hay"});
    // Page 120 has an error in place of a text. It is not one of the needle pages (120 % 7 is 1),
    // so the expected matches stay the same.
    caches.page_texts.erase(120);
    caches.text_errors[120] = "broken page";

    std::size_t calls = 0;
    // The cap on calls ends the loop if the search stops making progress.
    while (search_incomplete(view) && calls < 1000) {
        const std::size_t before = view.find->searched.size();
        EXPECT_EQ(search_extracted_pages(view, caches, std::chrono::nanoseconds{0}), 1u);
        // Greater rather than one more: the first call also marks the failed page 120, so the set
        // grows by two.
        EXPECT_GT(view.find->searched.size(), before);
        ++calls;
    }
    EXPECT_EQ(view.find->searched.size(), 200u);
    std::vector<std::uint64_t> pages;
    for (const FindMatch& m : view.find->matches) pages.push_back(m.page);
    std::vector<std::uint64_t> expected;
    for (std::uint64_t page = 3; page < 200; page += 7) expected.push_back(page);
    EXPECT_EQ(pages, expected);
    ASSERT_TRUE(view.find->current_match);
    // The first needle page from 50 on is 52, as 7 * 7 + 3.
    EXPECT_EQ(view.find->matches[*view.find->current_match].page, 52u);
    EXPECT_EQ(search_extracted_pages(view, caches), 0u) << "nothing left to search";
}

TEST_F(FindWorkerFixture, OnlyTextsAtHandLeftUnsearchedNeedAnotherFrame) {
    EXPECT_FALSE(search_texts_at_hand(view, caches)) << "no search runs";
    start("needle", 10);
    EXPECT_FALSE(search_texts_at_hand(view, caches))
        << "waiting for texts, whose arrival wakes the interface";
    caches.page_texts[10] = testing::line_of_words({"hay"});
    caches.page_texts[11] = testing::line_of_words({"needle"});
    EXPECT_TRUE(search_texts_at_hand(view, caches));
    // Searches page 10 only; the needle of page 11 has to wait.
    search_extracted_pages(view, caches, std::chrono::nanoseconds{0});
    EXPECT_TRUE(search_texts_at_hand(view, caches)) << "the budget left one for the next frame";
    search_extracted_pages(view, caches, std::chrono::nanoseconds{0});
    EXPECT_FALSE(search_texts_at_hand(view, caches));
    caches.text_errors[12] = "broken page";
    EXPECT_TRUE(search_texts_at_hand(view, caches)) << "a failed text counts as searched only then";
    // No text is left to search, yet the call is needed to mark the failed page 12 as searched.
    search_extracted_pages(view, caches, std::chrono::nanoseconds{0});
    EXPECT_FALSE(search_texts_at_hand(view, caches));
}

}  // namespace
}  // namespace ts::ui

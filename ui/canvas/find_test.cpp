/*
 * Tests the search functions directly on small made-up page texts, without an app or a PDF.
 * FindFixture holds the texts of all eight pages from the start, so a search is finished when
 * start_find returns. ArrivingFixture begins with no texts and hands them over one at a time,
 * which shows how the current match is chosen while pages are still outstanding. Both check the
 * match list, the current match and where the view scrolls to.
 */
#include "ui/canvas/find.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

using testing::line_of_words;

// Eight pages, 800 points high. "dog" stands once on page 1 and twice on page 4, "cat" only on
// page 1 and "bird" only on page 6.
struct FindFixture : ::testing::Test {
    ViewState view = new_view_state(testing::pages_of(8), {});
    PageTexts texts;

    // Every page's text is extracted; pages 0, 2, 3, 5 and 7 say little.
    void SetUp() override {
        for (std::uint64_t page = 0; page < 8; ++page) texts[page] = line_of_words({"x"});
        // The number is the line's distance from the page top in points; the scroll positions
        // expected below derive from it.
        texts[1] = line_of_words({"cat", "dog"}, 300);
        texts[4] = line_of_words({"dog", "dog"}, 30);
        texts[6] = line_of_words({"bird"}, 500);
    }
    // Begins with a fresh find state, so no options or matches carry over from an earlier search
    // in the same test.
    void search(const std::string& query) {
        view.find = FindState{};
        view.find->input = query;
        start_find(view, texts);
    }
    std::vector<std::uint64_t> match_pages() const {
        std::vector<std::uint64_t> pages;
        for (const FindMatch& m : view.find->matches) pages.push_back(m.page);
        return pages;
    }
};

TEST_F(FindFixture, FindsInPageOrderAndStartsAtTheCurrentPage) {
    view.current_page = 2;
    search("dog");
    EXPECT_EQ(match_pages(), (std::vector<std::uint64_t>{1, 4, 4}));
    // The list covers the whole document whatever the start page; only the current index depends
    // on it. From page 2 the dog of page 1 is skipped, which leaves index 1.
    EXPECT_EQ(view.find->current_match, 1u);
    EXPECT_EQ(view.current_page, 4u);
    // The second dog covers offsets 3 to 6, directly after the first at 0 to 3: the gap between
    // words takes up no offset.
    EXPECT_EQ(view.find->matches[2], (FindMatch{4, 3, 6}));
    // A match less than 60 points below the page top shows the top.
    EXPECT_EQ(view.scroll_request, (ScrollRequest{4, 0.0f}));
    EXPECT_TRUE(view.back_history.empty());  // positioning records no history
}

TEST_F(FindFixture, MatchesOnlyBeforeTheCurrentPageStartAtTheFirst) {
    view.current_page = 5;
    search("cat");
    EXPECT_EQ(view.find->current_match, 0u);
    EXPECT_EQ(view.current_page, 1u);
    // The match lies 300 points down and is shown with 60 points above it: 240 of 800, a fraction
    // of 0.3.
    EXPECT_FLOAT_EQ(view.scroll_request->fraction, (300.0f - 60.0f) / 800.0f);
}

TEST_F(FindFixture, BlankQueryOrClosedBarFindsNothing) {
    search("dog");
    // A blank query also has to clear the matches of the search before it.
    view.find->input = "   ";
    start_find(view, texts);
    EXPECT_TRUE(view.find->matches.empty());
    EXPECT_FALSE(view.find->current_match);

    ViewState closed = new_view_state(testing::pages_of(8), {});
    start_find(closed, texts);
    find_next(closed, texts, true);
    EXPECT_FALSE(closed.find);
    EXPECT_FALSE(closed.scroll_request);
}

TEST_F(FindFixture, NextAndPreviousWrapAround) {
    search("dog");
    ASSERT_EQ(view.find->current_match, 0u);
    // Index 0 is on page 1, indices 1 and 2 are both on page 4. Next from 2 wraps to 0, previous
    // from 0 wraps to 2.
    struct Step {
        bool next;
        std::size_t current;
        std::uint64_t page;
    } steps[] = {{true, 1, 4}, {true, 2, 4}, {true, 0, 1}, {false, 2, 4}, {false, 1, 4}};
    for (const Step& s : steps) {
        find_next(view, texts, s.next);
        EXPECT_EQ(view.find->current_match, s.current);
        EXPECT_EQ(view.current_page, s.page);
    }
    // Only steps that change the page record the page left: 1 to 4, 4 to 1 and 1 to 4 again. The
    // two steps within page 4 add nothing.
    EXPECT_EQ(view.back_history, (std::vector<std::uint64_t>{1, 4, 1}));
}

TEST_F(FindFixture, WithoutACurrentMatchNextTakesTheFirstAndPreviousTheLast) {
    search("dog");
    view.find->current_match.reset();
    find_next(view, texts, true);
    EXPECT_EQ(view.find->current_match, 0u);
    EXPECT_EQ(view.current_page, 1u);

    view.find->current_match.reset();
    find_next(view, texts, false);
    EXPECT_EQ(view.find->current_match, 2u);
    EXPECT_EQ(view.current_page, 4u);
}

TEST_F(FindFixture, GoToMatchRecordsHistoryAndDropsThePosition) {
    search("dog");
    view.current_page = 7;
    // A position still waiting to be restored on page 7 must not survive the jump to another page.
    view.pending_position = PagePosition{7, 0.5f, 0.5f, {}};
    go_to_match(view, texts, 0);
    EXPECT_EQ(view.current_page, 1u);
    EXPECT_FALSE(view.pending_position);
    EXPECT_EQ(view.back_history.back(), 7u);
    go_to_match(view, texts, 3);  // beyond the matches: nothing
    EXPECT_EQ(view.find->current_match, 0u);
}

TEST_F(FindFixture, StaleMatchBeyondTheDocumentLandsOnTheLastPage) {
    search("bird");
    // The document shrinks after the search, so the match on page 6 no longer has a page. The
    // heights shrink with the count to keep one entry per page.
    view.page_count = 3;
    view.page_heights.resize(3);
    go_to_match(view, texts, 0);
    EXPECT_EQ(view.current_page, 2u);
    EXPECT_EQ(view.scroll_request, (ScrollRequest{2, 0.0f}));
}

// Texts arriving one by one, in the order the driver asks for them.
struct ArrivingFixture : FindFixture {
    PageTexts arrived;
    // The current page is set first because start_find takes the start page from it. With no text
    // in the map yet, nothing is searched here.
    void start(const std::string& query, std::uint64_t current) {
        view.current_page = current;
        view.find = FindState{};
        view.find->input = query;
        start_find(view, arrived);
    }
    // The text goes into the map first, since add_page_matches reads it from there.
    void arrive(std::uint64_t page) {
        arrived[page] = texts[page];
        add_page_matches(view, arrived, page);
    }
};

TEST_F(ArrivingFixture, TheCurrentMatchWaitsForThePagesBeforeIt) {
    start("dog", 2);
    EXPECT_TRUE(view.find->searching);
    arrive(4);
    EXPECT_FALSE(view.find->current_match) << "pages 2 and 3 may still hold an earlier dog";
    arrive(1);
    arrive(3);
    EXPECT_FALSE(view.find->current_match);
    arrive(2);
    ASSERT_EQ(view.find->current_match, 1u) << "the first dog at or after page 2";
    // Index 1, not 0: the dog of page 1 arrived in the meantime and stands first in the list.
    EXPECT_EQ(view.find->matches[1], (FindMatch{4, 0, 3}));
    EXPECT_EQ(view.current_page, 4u);
    EXPECT_EQ(match_pages(), (std::vector<std::uint64_t>{1, 4, 4}));
}

TEST_F(ArrivingFixture, LaterPagesJoinInOrderAndKeepTheCurrentMatch) {
    start("dog", 4);
    arrive(4);
    // The match is on the start page itself, so there is no earlier page to wait for.
    ASSERT_EQ(view.find->current_match, 0u);
    arrive(1);
    EXPECT_EQ(match_pages(), (std::vector<std::uint64_t>{1, 4, 4}));
    // The match of page 1 goes in front, so the index has to move from 0 to 1 to stay on the same
    // match.
    EXPECT_EQ(view.find->current_match, 1u) << "still the first dog of page 4";
    arrive(1);  // searched already
    EXPECT_EQ(view.find->matches.size(), 3u);
}

TEST_F(ArrivingFixture, WithoutAMatchAfterTheStartTheSearchWrapsToTheFirst) {
    start("cat", 5);
    for (std::uint64_t page : {5, 6, 7, 4, 3, 2, 1}) arrive(page);
    EXPECT_FALSE(view.find->current_match) << "page 0 may still hold an earlier cat";
    // A failed page counts as searched without adding matches; otherwise the search would wait for
    // it forever and never settle on the cat of page 1.
    mark_page_searched(view, arrived, 0);  // its text failed
    EXPECT_EQ(view.find->searched.size(), 8u);
    EXPECT_FALSE(search_incomplete(view));
    EXPECT_EQ(view.find->current_match, 0u);
    EXPECT_EQ(view.current_page, 1u);
}

}  // namespace
}  // namespace ts::ui

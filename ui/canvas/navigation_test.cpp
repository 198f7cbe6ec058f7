/*
 * Checks page moves by setting the ViewState fields directly, making one move and reading back the
 * current page, the scroll request and both history lists. Pages count from 0 throughout, so a
 * document of 10 pages ends at page 9. No frame is drawn: the scroll request is checked as data.
 */
#include "ui/canvas/navigation.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

using History = std::vector<std::uint64_t>;

ViewState view_of(std::uint64_t pages) { return new_view_state(testing::pages_of(pages), {}); }

// record_history returns before it clears the forward list when the target is already current, but
// settle_at still runs, which is why the momentum is reset and a request appears.
TEST(GoToPage, SamePageScrollsToItsTopWithoutHistory) {
    ViewState view = view_of(10);
    view.current_page = 4;
    view.back_history = {1};
    view.forward_history = {7};
    view.scroll_momentum.velocity = 3;
    go_to_page(view, 4);
    EXPECT_EQ(view.scroll_request, (ScrollRequest{4, 0.0f}));
    EXPECT_EQ(view.back_history, History{1});
    EXPECT_EQ(view.forward_history, History{7});
    EXPECT_EQ(view.scroll_momentum, WheelMomentum{});
}

// The second move to page 1 finds it current and records nothing, so only the departures from 0
// and 1 are listed.
TEST(GoToPage, RecordsEachPreviousPageOnce) {
    ViewState view = view_of(10);
    go_to_page(view, 1);
    go_to_page(view, 1);
    go_to_page(view, 2);
    EXPECT_EQ(view.back_history, (History{0, 1}));
    EXPECT_EQ(view.current_page, 2u);

    // The current page can change without a history entry; it is not pushed
    // a second time, but the forward history still empties.
    view.current_page = 1;
    view.forward_history = {5};
    go_to_page(view, 6);
    EXPECT_EQ(view.back_history, (History{0, 1}));
    EXPECT_TRUE(view.forward_history.empty());
}

// The 250 moves leave pages 0 to 249 in turn. From the 201st on, each push drops the oldest entry,
// so 0 to 49 are gone at the end.
TEST(GoToPage, KeepsTheNewest200Pages) {
    ViewState view = view_of(300);
    for (std::uint64_t p = 1; p <= 250; ++p) go_to_page(view, p);
    ASSERT_EQ(view.back_history.size(), 200u);
    EXPECT_EQ(view.back_history.front(), 50u);
    EXPECT_EQ(view.back_history.back(), 249u);
}

TEST(GoToPage, CapsAtTheLastPage) {
    ViewState view = view_of(5);
    go_to_page(view, 99);
    EXPECT_EQ(view.current_page, 4u);
    // Without pages the cap gives page 0, which is already current, yet the view still settles
    // there.
    ViewState empty = view_of(0);
    go_to_page(empty, 3);
    EXPECT_EQ(empty.current_page, 0u);
    EXPECT_EQ(empty.scroll_request, (ScrollRequest{0, 0.0f}));
}

TEST(ViewHistory, BackAndForwardOnlyMovePagesBetweenTheLists) {
    ViewState view = view_of(10);
    view.current_page = 7;
    view.back_history = {2, 5};
    step_view_history(view, false);
    EXPECT_EQ(view.current_page, 5u);
    EXPECT_EQ(view.back_history, History{2});
    EXPECT_EQ(view.forward_history, History{7});

    step_view_history(view, true);
    EXPECT_EQ(view.current_page, 7u);
    EXPECT_EQ(view.back_history, (History{2, 5}));
    EXPECT_TRUE(view.forward_history.empty());

    // Going back puts page 7 on the forward list again, so that the new move has something to
    // empty.
    step_view_history(view, false);
    go_to_page(view, 9);
    EXPECT_TRUE(view.forward_history.empty());

    ViewState idle = view_of(3);
    step_view_history(idle, true);
    EXPECT_FALSE(idle.scroll_request);
}

// Page 40 comes off the list as recorded and is capped only when the view settles, at page 3 of
// four.
TEST(ViewHistory, EntryBeyondTheEndLandsOnTheLastPage) {
    ViewState view = view_of(4);
    view.back_history = {40};
    step_view_history(view, false);
    EXPECT_EQ(view.current_page, 3u);
}

// With seven pages the rows without a cover are 0-1, 2-3, 4-5 and 6; with a cover they are 0, 1-2,
// 3-4 and 5-6. A step lands on the first page of a row, so with a cover page 4 steps back to 1,
// and pages 5 and 6 both have nowhere to go forward.
TEST(StepPage, SinglesSpreadsAndCoverAtBothEnds) {
    struct Case {
        bool two_up, cover;
        std::uint64_t from;
        bool forward;
        std::optional<std::uint64_t> to;  // none: nothing happens
    } cases[] = {
        {false, false, 0, false, std::nullopt},
        {false, false, 0, true, 1},
        {false, false, 3, false, 2},
        {false, false, 6, true, std::nullopt},
        {true, false, 0, true, 2},
        {true, false, 3, true, 4},
        {true, false, 1, false, std::nullopt},
        {true, false, 5, false, 2},
        {true, false, 6, true, std::nullopt},
        {true, true, 0, true, 1},
        {true, true, 0, false, std::nullopt},
        {true, true, 2, true, 3},
        {true, true, 4, false, 1},
        {true, true, 2, false, 0},
        {true, true, 5, true, std::nullopt},
        {true, true, 6, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "two_up=" << c.two_up << " cover=" << c.cover
                                          << " from=" << c.from << " forward=" << c.forward);
        ViewState view = view_of(7);
        view.two_up = c.two_up;
        view.cover_page = c.cover;
        view.current_page = c.from;
        // A seeded forward entry tells the outcomes apart: a real step empties the list, while a
        // step off either end must leave it alone.
        view.forward_history = {1};
        step_page(view, c.forward);
        if (c.to) {
            EXPECT_EQ(view.current_page, *c.to);
            EXPECT_EQ(view.scroll_request, (ScrollRequest{*c.to, 0.0f}));
            EXPECT_TRUE(view.forward_history.empty());
            EXPECT_EQ(view.back_history, History{c.from});
        } else {
            EXPECT_EQ(view.current_page, c.from);
            EXPECT_FALSE(view.scroll_request);
            EXPECT_EQ(view.forward_history, History{1});
        }
    }
}

TEST(PageLayoutSwitch, SettlesOnlyWhenSomethingChanges) {
    ViewState view = view_of(5);
    view.current_page = 3;
    // A new view is already single and continuous, so this call matches both switches and leaves
    // no request. The next call changes both and still ends with one request for page 3, without
    // history.
    set_page_layout(view, false, true);
    EXPECT_FALSE(view.scroll_request);
    set_page_layout(view, true, false);
    EXPECT_TRUE(view.two_up);
    EXPECT_FALSE(view.continuous);
    EXPECT_EQ(view.scroll_request, (ScrollRequest{3, 0.0f}));
    EXPECT_TRUE(view.back_history.empty());
}

TEST(PageLabelText, LabelOrPageNumber) {
    ViewState view = view_of(5);
    view.current_page = 2;
    EXPECT_EQ(page_label_text(view, std::string("iv")), "iv");
    EXPECT_EQ(page_label_text(view, std::string()), "3");
    EXPECT_EQ(page_label_text(view, std::nullopt), "3");
}

TEST(ParsePageLayout, NamesInAnyCase) {
    EXPECT_EQ(parse_page_layout("single"), (PageLayoutChoice{false, false}));
    EXPECT_EQ(parse_page_layout("continuous"), (PageLayoutChoice{false, true}));
    EXPECT_EQ(parse_page_layout("  Two-Up "), (PageLayoutChoice{true, true}));
    EXPECT_EQ(parse_page_layout("two-page"), (PageLayoutChoice{true, false}));
    EXPECT_EQ(parse_page_layout("TWO-UP-SINGLE"), (PageLayoutChoice{true, false}));
    // Only blanks around the name are trimmed; one inside it in place of the hyphen makes the name
    // unknown.
    EXPECT_FALSE(parse_page_layout("two up"));
    EXPECT_FALSE(parse_page_layout(""));
}

}  // namespace
}  // namespace ts::ui

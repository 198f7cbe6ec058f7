/*
 * Checks the arithmetic behind three scrolling decisions: how fast a pointer near the view's edge
 * scrolls it, which page counts as current, and how a scroll correction is split between the time
 * before the page loop and the time after it. Each test fills a plain record and compares results
 * with values worked out by hand. The deferred correction test reuses one record and one pending
 * scroll across its calls, so the order of its steps matters.
 */
#include "ui/canvas/scroll_follow_up.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ts::ui {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The amount is 20 per second for each unit of depth into a band, negative at the bottom and
// positive at the top. Pointer 680 is 10 past 670, so one frame at 60 fps gives -200 / 60, about
// -3.33.
TEST(EdgeScroll, BandsSpeedAndLimits) {
    const ViewRect view{0, 100, 500, 700};  // bands: above 130, below 670
    // The two small views pin the least height that scrolls. At 120 high the bottom band starts at
    // 190, so pointer 219 is 29 deep and 0.05 s gives -29; one unit less in height gives 0.
    const struct {
        const char* name;
        ViewRect view;
        float pointer_y, dt, amount;
    } cases[] = {
        {"10 below the bottom band edge at 60 fps", view, 680, 1.0f / 60, -20 * 10.0f / 60},
        {"10 above the top band edge", view, 120, 1.0f / 60, 20 * 10.0f / 60},
        {"a 0.2 s frame counts as 0.05 s", view, 680, 0.2f, -20 * 10 * 0.05f},
        {"a negative frame time counts as none", view, 680, -1, 0},
        {"on the band edge", view, 670, 1.0f / 60, 0},
        {"between the bands", view, 400, 1.0f / 60, 0},
        {"a view 119 high", {0, 100, 500, 219}, 218, 0.05f, 0},
        {"a view 120 high", {0, 100, 500, 220}, 219, 0.05f, -20 * 29 * 0.05f},
        {"far below is capped", view, 1e9f, 0.05f, -20'000'000 * 0.05f},
        {"pointer not a number", view, kNaN, 0.05f, 0},
        {"frame time not a number", view, 680, kNaN, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(edge_scroll_amount(c.view, c.pointer_y, c.dt), c.amount, 1e-3f) << c.name;
}

TEST(CurrentPage, KeepsItsClaimWithinHalfAPoint) {
    VisibilityFacts facts;
    facts.current_page = 4;
    facts.most_visible_page = 5;
    facts.best_visible_height = 300;
    facts.current_visible_height = 299.6f;  // 0.4 less than the other
    facts.current_full_height = 800;
    EXPECT_EQ(choose_current_page(facts, true), 4u);

    // Now 0.6 less than the other page, past the half-point tolerance, so the claim is lost.
    facts.current_visible_height = 299.4f;
    EXPECT_EQ(choose_current_page(facts, true), 5u);

    // 200 of 200.3 counts as whole by the same tolerance, and a wholly visible page keeps its
    // claim even against 300 visible elsewhere.
    facts.current_visible_height = 200;  // wholly visible
    facts.current_full_height = 200.3f;
    EXPECT_EQ(choose_current_page(facts, true), 4u);
}

TEST(CurrentPage, PressedPageWinsAndOnlyContinuousLayoutsFollow) {
    VisibilityFacts facts;
    facts.current_page = 1;
    facts.most_visible_page = 2;
    facts.best_visible_height = 500;
    EXPECT_EQ(choose_current_page(facts, true), 2u);  // current page not painted
    EXPECT_EQ(choose_current_page(facts, false), 1u);
    facts.pressed_page = 7;
    EXPECT_EQ(choose_current_page(facts, true), 7u);
    EXPECT_EQ(choose_current_page(facts, false), 1u);

    VisibilityFacts nothing;  // nothing painted: the current page stays
    nothing.current_page = nothing.most_visible_page = 3;
    EXPECT_EQ(choose_current_page(nothing, true), 3u);
}

TEST(ScrollCorrection, DeferredPartsWaitAndTakeThePendingScrollOnce) {
    ScrollCorrection c;
    c.request = {0, 100};
    c.anchor = {5, 0};
    c.step = {0, 10};
    c.wheel = {0, 4};
    c.header = 3;
    c.momentum = {1, 1};
    const ViewPoint now = correction_before_loop(c);
    // All parts add up, except the header, which is taken off y: x is 5 + 1 = 6, y is 100 + 10 + 4
    // + 1 - 3 = 112.
    EXPECT_EQ(now, (ViewPoint{6, 112}));

    c.after_loop = true;
    // Only request and anchor are deferred; step, wheel, momentum and header still apply at once,
    // giving y = 10 + 4 + 1 - 3 = 12.
    EXPECT_EQ(correction_before_loop(c), (ViewPoint{1, 12}));
    ViewPoint pending{0, 40};
    EXPECT_EQ(correction_after_loop(c, 0.0, pending), (ViewPoint{5, 140}));
    EXPECT_EQ(pending, (ViewPoint{0, 0}));
    EXPECT_EQ(correction_after_loop(c, 0.0, pending), (ViewPoint{5, 100}));

    pending = {0, 40};  // held back: the pending scroll stays where it is
    EXPECT_EQ(correction_after_loop(c, 12.5, pending), (ViewPoint{5, 100}));
    EXPECT_EQ(pending, (ViewPoint{0, 40}));

    c.after_loop = false;
    EXPECT_EQ(correction_after_loop(c, 0.0, pending), (ViewPoint{}));
}

TEST(ScrollCorrection, OnlyFiniteNonZeroDeltasApply) {
    EXPECT_TRUE(usable_delta({0, 1}));
    EXPECT_FALSE(usable_delta({0, 0}));
    EXPECT_FALSE(usable_delta({kNaN, 1}));
    EXPECT_FALSE(usable_delta({std::numeric_limits<float>::infinity(), 0}));
}

}  // namespace
}  // namespace ts::ui

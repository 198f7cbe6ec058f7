/*
 * Tests the geometry and the following rules of the side-by-side view on plain values, without
 * drawing anything. The scrolling test is one continuous story: each call leaves remembered
 * offsets in the CompareState, and the next step is judged against them, so its steps cannot be
 * reordered.
 */
#include "ui/compare_ui/compare_view.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/app/app.hpp"
#include "ui/app/main_area.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"

namespace ts::ui {
namespace {

TEST(CompareView, HalvesAndTheGapBetweenThem) {
    struct Case {
        float x0, x1;
        CompareHalves halves;
    };
    // The first case divides evenly. The second shows the least width of 1 for each half, which
    // carries the right one to 13 although the area ends at 11. The third gives halves of 49.5.
    const std::vector<Case> cases = {
        {0, 101, {0, 50, 51, 101}},
        {10, 11, {10, 11, 12, 13}},  // one point wide: still two halves of 1
        {0, 100, {0, 49.5f, 50.5f, 100}},
    };
    for (const Case& c : cases) {
        const CompareHalves h = compare_halves(c.x0, c.x1);
        EXPECT_FLOAT_EQ(h.left_x0, c.halves.left_x0) << c.x1;
        EXPECT_FLOAT_EQ(h.left_x1, c.halves.left_x1) << c.x1;
        EXPECT_FLOAT_EQ(h.right_x0, c.halves.right_x0) << c.x1;
        EXPECT_FLOAT_EQ(h.right_x1, c.halves.right_x1) << c.x1;
    }
    const CompareHalves h = compare_halves(0, 101);
    EXPECT_EQ(compare_half_at(h, 0, 50, 50.0f, 10), 0u) << "the left half's edge";
    // The left half ends at 50 and the right one starts at 51, both edges included, so 50.5
    // belongs to neither.
    EXPECT_EQ(compare_half_at(h, 0, 50, 50.5f, 10), std::nullopt) << "the gap";
    EXPECT_EQ(compare_half_at(h, 0, 50, 51.0f, 10), 1u);
    EXPECT_EQ(compare_half_at(h, 0, 50, 20.0f, 60), std::nullopt) << "below the area";
}

TEST(CompareView, TheFollowingViewTakesTheLeadingViewsSettings) {
    ViewState leading;
    ViewState following;
    EXPECT_FALSE(follow_view_settings(leading, following)) << "already in step";
    leading.zoom = 2.5f;
    leading.zoom_mode = ZoomMode::Custom;
    leading.view_rotation = 90;
    leading.two_up = true;
    leading.continuous = false;
    EXPECT_TRUE(follow_view_settings(leading, following));
    EXPECT_FLOAT_EQ(following.zoom, 2.5f);
    EXPECT_EQ(following.zoom_mode, ZoomMode::Custom);
    EXPECT_EQ(following.view_rotation, 90);
    EXPECT_TRUE(following.two_up);
    EXPECT_FALSE(following.continuous);
    // A difference in a single setting is enough to copy them all.
    leading.zoom_mode = ZoomMode::FitWidth;
    EXPECT_TRUE(follow_view_settings(leading, following));
    EXPECT_EQ(following.zoom_mode, ZoomMode::FitWidth);
    // NaN compares unequal even to itself, so the following view counts as out of step and gets a
    // usable zoom back.
    following.zoom = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(follow_view_settings(leading, following)) << "a NaN zoom is not in step";
    EXPECT_FLOAT_EQ(following.zoom, 2.5f);
}

TEST(CompareView, ScrollingFollowsOnlyStepsOverHalfAPoint) {
    CompareState compare;
    compare.active_half = 1;
    DocumentTab left;
    DocumentTab right;
    // Small steps of the leading half, even adding up, move nothing.
    for (int i = 1; i <= 4; ++i) {
        // The offsets go 0.4, 0.8, 1.2, 1.6. By the end the halves are 1.6 apart, but each step is
        // only 0.4 from the one remembered before it, which is under the half point needed.
        right.scroll_offset = {0, 0.4f * static_cast<float>(i)};
        EXPECT_FALSE(follow_scrolling(compare, left, right)) << i;
        EXPECT_FALSE(left.view.scroll_to);
    }
    // A step from 1.6 to 30 with the left half still at 0 passes both tests.
    right.scroll_offset = {0, 30};
    EXPECT_TRUE(follow_scrolling(compare, left, right));
    ASSERT_TRUE(left.view.scroll_to);
    EXPECT_EQ(*left.view.scroll_to, (ViewPoint{0, 30}));
    EXPECT_EQ(compare.scroll_offsets[1], (std::array<float, 2>{0, 30}));
    // Both at the same place: nothing to do.
    left.view.scroll_to.reset();
    // The leading half did move, by 30, but the two already agree, and so no scroll is given.
    left.scroll_offset = {0, 60};
    right.scroll_offset = {0, 60};
    EXPECT_FALSE(follow_scrolling(compare, left, right));
    EXPECT_FALSE(left.view.scroll_to);
    // The left half leads once the pointer is over it.
    compare.active_half = 0;
    // Measured from the 0, 60 that the previous call remembered for the left half while it was
    // still following, so the change of lead needs no extra frame.
    left.scroll_offset = {5, 90};
    EXPECT_TRUE(follow_scrolling(compare, left, right));
    ASSERT_TRUE(right.view.scroll_to);
    EXPECT_EQ(*right.view.scroll_to, (ViewPoint{5, 90}));
}

}  // namespace
}  // namespace ts::ui

#include "ui/canvas/page_mapping.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

TEST(ToPageFraction, AllSixteenPageAndViewRotations) {
    // A 200 × 100 box at (50, 20); the marked area is its top-left corner,
    // 20 wide and 10 high, painted at one view point per page point.
    // Where that corner lands after t clockwise quarter turns:
    const ViewRect expected_by_turns[] = {
        {0, 0, 20, 10},       // upright
        {90, 0, 100, 20},     // top-left goes to top-right
        {180, 90, 200, 100},  // to bottom-right
        {0, 180, 10, 200},    // to bottom-left
    };
    for (std::uint16_t page_rotation : {0, 90, 180, 270})
        for (std::uint16_t view_rotation : {0, 90, 180, 270}) {
            PageInfo page = testing::page_of(200, 100, page_rotation);
            page.x0 = 50, page.y0 = 20, page.x1 = 250, page.y1 = 120;
            const unsigned turns = (page_rotation + view_rotation) / 90 % 4;
            const bool sideways = turns % 2 == 1;
            const ViewPoint origin{300, 400};
            const PageGeometry geometry{{origin.x, origin.y, origin.x + (sideways ? 100 : 200),
                                         origin.y + (sideways ? 200 : 100)},
                                        {page.width, page.height},
                                        view_rotation};
            const ViewRect got = to_page_fraction(geometry, page, {50, 110, 70, 120});
            const ViewRect& e = expected_by_turns[turns];
            SCOPED_TRACE(::testing::Message()
                         << "page " << page_rotation << " view " << view_rotation);
            EXPECT_NEAR(got.min_x, origin.x + e.min_x, 1e-3f);
            EXPECT_NEAR(got.min_y, origin.y + e.min_y, 1e-3f);
            EXPECT_NEAR(got.max_x, origin.x + e.max_x, 1e-3f);
            EXPECT_NEAR(got.max_y, origin.y + e.max_y, 1e-3f);
        }
}

TEST(ToPageFraction, CornersInAnyOrderAndDamagedBoxes) {
    const PageInfo page = testing::page_of(100, 100);
    const PageGeometry geometry{{0, 0, 100, 100}, {100, 100}, 0};
    const ViewRect swapped = to_page_fraction(geometry, page, {60, 10, 40, 30});
    EXPECT_NEAR(swapped.min_x, 40, 1e-3f);
    EXPECT_NEAR(swapped.min_y, 70, 1e-3f);
    EXPECT_NEAR(swapped.max_x, 60, 1e-3f);
    EXPECT_NEAR(swapped.max_y, 90, 1e-3f);

    PageInfo flat = page;
    flat.y1 = NAN;  // a side that is not a number counts as 1
    const ViewRect r = to_page_fraction(geometry, flat, {0, 0, 1, 1});
    EXPECT_TRUE(std::isnan(r.min_y));  // placed nowhere: never hit
    EXPECT_FALSE(r.contains({0, 0}));

    PageInfo tiny = page;
    tiny.x1 = 0.25f;  // box under a point wide counts as one point
    EXPECT_FLOAT_EQ(to_page_fraction(geometry, tiny, {0, 0, 0.5f, 100}).max_x, 50);
}

TEST(NearestSlot, NearestRectangleAndSide) {
    const std::vector<Slot> slots = {
        {0, {0, 0, 100, 100}}, {1, {120, 0, 220, 100}}, {2, {0, 120, 100, 220}}};
    EXPECT_EQ(nearest_slot(slots, {10, 10}), 0u);
    EXPECT_EQ(nearest_slot(slots, {50, 10}), 1u);   // middle counts as right
    EXPECT_EQ(nearest_slot(slots, {200, 50}), 2u);  // right half of slot 1
    EXPECT_EQ(nearest_slot(slots, {110, 50}), 1u);  // tie: the earlier slot, right of its middle
    EXPECT_EQ(nearest_slot(slots, {30, 300}), 2u);
    EXPECT_EQ(nearest_slot({}, {0, 0}), std::nullopt);
}

}  // namespace
}  // namespace ts::ui

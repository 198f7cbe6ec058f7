/*
 * Checks corner ordering and the homography solver on small quadrilaterals with known answers. The
 * ordering tests shuffle corners that are already in order and expect the same order back, while
 * the solver tests map the corners of one rectangle onto several targets. Each function also has a
 * table or pair of inputs it must refuse.
 */
#include "geom/perspective.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace ts::geom {
namespace {

// Already in the order that order_page_corners gives, so it serves as input and as expected
// result.
const PageCorners kSquare{{{0, 0}, {100, 0}, {100, 80}, {0, 80}}};

// Element i of the result is c[order[i]], so {2, 3, 1, 0} puts the third corner first.
PageCorners permuted(const PageCorners& c, std::array<int, 4> order) {
    return {c[order[0]], c[order[1]], c[order[2]], c[order[3]]};
}

TEST(OrderPageCorners, AnyOrderComesBackTopLeftFirstClockwise) {
    const std::array<std::array<int, 4>, 6> orders{
        {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}, {0, 2, 1, 3}, {3, 0, 2, 1}}};
    for (const auto& order : orders) {
        const auto got = order_page_corners(permuted(kSquare, order));
        ASSERT_TRUE(got) << order[0] << order[1] << order[2] << order[3];
        EXPECT_EQ(*got, kSquare);
    }
}

TEST(OrderPageCorners, ASlantedSheetStartsAtTheCornerNearestTheTopLeft) {
    // The sums x + y are 40, 160, 220 and 100, so (30, 10) comes first although (5, 95) lies
    // further left.
    const PageCorners slanted{{{30, 10}, {120, 40}, {90, 130}, {5, 95}}};
    const auto got = order_page_corners(permuted(slanted, {2, 3, 1, 0}));
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, slanted);
}

TEST(OrderPageCorners, RefusesWhatIsNoProperQuadrilateral) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::string name;
        PageCorners corners;
    } cases[] = {
        {"three in a line", {{{0, 0}, {50, 0}, {100, 0}, {50, 80}}}},
        {"one inside the others' triangle", {{{0, 0}, {100, 0}, {50, 100}, {50, 30}}}},
        {"a NaN", {{{0, 0}, {100, 0}, {100, nan}, {0, 80}}}},
        {"an infinity", {{{0, 0}, {inf, 0}, {100, 80}, {0, 80}}}},
        {"all in one point", {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}}},
        {"a sliver", {{{0, 0}, {1000, 0}, {1000, 1e-7}, {0, 1e-7}}}},
    };
    // The inner point (50, 30) makes the outline turn the wrong way, and the sliver's turn of 1e-4
    // stays below its limit of 1e-3.
    for (const auto& c : cases) EXPECT_FALSE(order_page_corners(c.corners)) << c.name;
}

TEST(SolveHomography, MapsEachSourceCornerOntoItsTarget) {
    const struct {
        std::string name;
        PageCorners to;
    } cases[] = {
        {"identity", kSquare},
        {"trapezoid", {{{100, 0}, {900, 0}, {1000, 800}, {0, 800}}}},
        {"perspective", {{{31.5, 12}, {410, 55}, {380, 600}, {8, 520}}}},
    };
    for (const auto& c : cases) {
        const auto h = solve_homography(kSquare, c.to);
        ASSERT_TRUE(h) << c.name;
        for (std::size_t k = 0; k < 4; ++k) {
            const Point p = h->map(kSquare[k]).point;
            EXPECT_NEAR(p.x, c.to[k].x, 1e-6) << c.name << " corner " << k;
            EXPECT_NEAR(p.y, c.to[k].y, 1e-6) << c.name << " corner " << k;
        }
    }
    const auto identity = solve_homography(kSquare, kSquare);
    ASSERT_TRUE(identity);
    // A point away from the corners shows that the transform also holds between them.
    const Point inside = identity->map({37.25, 61.5}).point;
    EXPECT_NEAR(inside.x, 37.25, 1e-9);
    EXPECT_NEAR(inside.y, 61.5, 1e-9);
}

TEST(SolveHomography, RefusesPointsInALineOrNotFinite) {
    const PageCorners line{{{0, 0}, {10, 0}, {20, 0}, {30, 0}}};
    // With y at 0 in all four points the second column of the system is zero, so no pivot is
    // found.
    EXPECT_FALSE(solve_homography(line, kSquare));
    PageCorners bad = kSquare;
    bad[2].x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(solve_homography(kSquare, bad));
}

}  // namespace
}  // namespace ts::geom

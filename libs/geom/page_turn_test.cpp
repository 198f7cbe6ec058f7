#include "geom/page_turn.hpp"

#include <gtest/gtest.h>

namespace ts::geom {
namespace {

// The shown top left of a turned page is one of the box's corners, and the
// two directions undo each other.
TEST(PageTurn, TheShownTopLeftIsTheBoxCornerTheTurnBringsThere) {
    struct Case {
        int rotation;
        Point box_corner;
    };
    const Case cases[] = {{0, {0, 0}}, {90, {0, 1}}, {180, {1, 1}}, {270, {1, 0}}, {45, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(unturned_fraction({0, 0}, c.rotation), c.box_corner);
        for (const Point p : {Point{0.25, 0.75}, Point{1, 0}, Point{0.5, 0.1}}) {
            const Point back = turned_fraction(unturned_fraction(p, c.rotation), c.rotation);
            EXPECT_DOUBLE_EQ(back.x, p.x);
            EXPECT_DOUBLE_EQ(back.y, p.y);
        }
    }
}

}  // namespace
}  // namespace ts::geom

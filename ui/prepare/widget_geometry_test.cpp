// The corner handles, the move and resize preview and the mapping of
// rectangles between the screen and PDF space at every view and page
// rotation.
#include "ui/prepare/widget_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/canvas/page_point.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

using GestureKind = PrepareGesture::Kind;

void expect_rect(const ViewRect& got, const ViewRect& want) {
    EXPECT_NEAR(got.min_x, want.min_x, 1e-3);
    EXPECT_NEAR(got.min_y, want.min_y, 1e-3);
    EXPECT_NEAR(got.max_x, want.max_x, 1e-3);
    EXPECT_NEAR(got.max_y, want.max_y, 1e-3);
}

// The small squares show that order beats distance: from (8, 5) the bottom-right corner is 3
// points away and the top-right 5, yet the top-right is reported because it is tested earlier.
// From (4, 4) all four corners are about 5.7 points away and the top-left wins.
TEST(CornerHandles, FirstCornerWithinSixPointsInTestOrder) {
    struct Case {
        ViewRect rect;
        ViewPoint pointer;
        bool hit;
        bool at_min_x;
        bool at_min_y;
    };
    const ViewRect r{100, 100, 200, 150};
    const Case cases[] = {
        {r, {106, 100}, true, true, true},  // exactly 6 points away
        {r, {106.1f, 100}, false, false, false},
        {r, {203, 97}, true, false, true},     // top-right
        {r, {100, 154}, true, true, false},    // bottom-left
        {r, {200, 150}, true, false, false},   // bottom-right
        {r, {150, 125}, false, false, false},  // inside, far from the corners
        // Under 12 points wide: every corner is near, the first one wins.
        {{0, 0, 8, 8}, {4, 4}, true, true, true},
        {{0, 0, 8, 8}, {8, 5}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pointer.x << "," << c.pointer.y);
        const auto hit = hit_corner_handle(c.rect, c.pointer);
        // Has to be an ASSERT: a missing hit would otherwise be dereferenced below.
        ASSERT_EQ(hit.has_value(), c.hit);
        if (!hit) continue;
        EXPECT_EQ(hit->at_min_x, c.at_min_x);
        EXPECT_EQ(hit->at_min_y, c.at_min_y);
        // The reported corner must agree with its flags, since a resize is steered by the flags
        // alone.
        EXPECT_EQ(hit->corner.x, c.at_min_x ? c.rect.min_x : c.rect.max_x);
        EXPECT_EQ(hit->corner.y, c.at_min_y ? c.rect.min_y : c.rect.max_y);
    }
}

TEST(ResizeByHandle, MovesResizesKeepsTheRatioAndNormalises) {
    struct Case {
        const char* what;
        ViewRect rect;
        PrepareGesture gesture;
        ViewPoint d;
        bool keep_aspect;
        ViewRect want;
    };
    const PrepareGesture bottom_right{GestureKind::Resize, false, false};
    const PrepareGesture top_left{GestureKind::Resize, true, true};
    // The ratio rows work out as follows. "ratio floor" offers widths -80 and -180, both below the
    // minimum of 8 that a ratio of 2 sets, so 8 by 4 is left. "top-left with ratio" offers 120 and
    // 140, takes 140 by 70, and measures it back from the fixed corner (100, 50) to (-40, -20). In
    // "past the other edge" the left edge lands on 150, beyond the right edge at 100, and the two
    // trade places.
    const Case cases[] = {
        {"move", {10, 10, 30, 20}, {GestureKind::Move}, {5, -3}, false, {15, 7, 35, 17}},
        {"drawing leaves it",
         {10, 10, 30, 20},
         {GestureKind::DrawField},
         {5, -3},
         false,
         {10, 10, 30, 20}},
        {"marquee leaves it", {10, 10, 30, 20}, {GestureKind::Marquee}, {5, -3}, true, {10, 10, 30, 20}},
        {"free", {0, 0, 100, 50}, bottom_right, {30, 100}, false, {0, 0, 130, 150}},
        {"ratio kept", {0, 0, 100, 50}, bottom_right, {30, 100}, true, {0, 0, 300, 150}},
        {"ratio floor", {0, 0, 20, 10}, bottom_right, {-100, -100}, true, {0, 0, 8, 4}},
        {"past the other edge", {0, 0, 100, 50}, top_left, {150, 0}, false, {100, 0, 150, 50}},
        {"top-left with ratio", {0, 0, 100, 50}, top_left, {-20, -20}, true, {-40, -20, 100, 50}},
        {"no height: free", {0, 0, 10, 0}, bottom_right, {5, 5}, true, {0, 0, 15, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_rect(resize_rect_by_handle(c.rect, c.gesture, c.d.x, c.d.y, c.keep_aspect), c.want);
    }
}

// A 200 × 100 page whose box lies at (10, 20), painted at (0, 0) one screen
// point per point, turned by the page's /Rotate and the view.
struct TurnedPage {
    std::vector<PageInfo> pages;
    PageGeometry geometry;

    TurnedPage(std::uint16_t view, std::uint16_t page_rotation) {
        PageInfo page = testing::page_of(200, 100, page_rotation);
        // A box away from the origin makes a mapping that forgets the box's offset fail.
        page.x0 = 10, page.y0 = 20, page.x1 = 210, page.y1 = 120;
        float w = page.width, h = page.height;
        // Only the view's quarter turns swap the painted sides here; the page's own turn must
        // already be in its width and height for the scale to stay at one.
        if (view % 180 == 90) std::swap(w, h);
        pages = {page};
        geometry = {{0, 0, w, h}, {page.width, page.height}, view};
    }
};

// The second corner tells a turn from a mirror image: a top-left of (10, 20) alone would fit both.
// PDF y grows upwards, so the unturned page has y = 120 along its top. The two rotations add up,
// which is why a view and a page of 90 each give the same corners as 180 from either one.
TEST(PageMapping, TheScreensTopLeftCornerAtEachRotation) {
    struct Case {
        std::uint16_t view;
        std::uint16_t page;
        PdfPoint top_left;
        PdfPoint top_right;
    };
    const Case cases[] = {
        {0, 0, {10, 120}, {210, 120}},   {90, 0, {10, 20}, {10, 120}},
        {180, 0, {210, 20}, {10, 20}},   {270, 0, {210, 120}, {210, 20}},
        {0, 90, {10, 20}, {10, 120}},    {0, 180, {210, 20}, {10, 20}},
        {0, 270, {210, 120}, {210, 20}}, {90, 90, {210, 20}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "view " << c.view << " page " << c.page);
        const TurnedPage t(c.view, c.page);
        const ViewRect& s = t.geometry.rect;
        const PdfPoint tl = screen_to_page_point(t.geometry, t.pages, 0, {s.min_x, s.min_y});
        const PdfPoint tr = screen_to_page_point(t.geometry, t.pages, 0, {s.max_x, s.min_y});
        EXPECT_NEAR(tl.x, c.top_left.x, 1e-3);
        EXPECT_NEAR(tl.y, c.top_left.y, 1e-3);
        EXPECT_NEAR(tr.x, c.top_right.x, 1e-3);
        EXPECT_NEAR(tr.y, c.top_right.y, 1e-3);
    }
}

TEST(PageMapping, RectanglesGoThereAndBackAtEveryRotation) {
    const std::array<double, 4> field{30, 40, 130, 62};  // a 100 × 22 field
    for (const std::uint16_t view : {0, 90, 180, 270}) {
        for (const std::uint16_t page : {0, 90, 180, 270}) {
            SCOPED_TRACE(::testing::Message() << "view " << view << " page " << page);
            const TurnedPage t(view, page);
            const ViewRect screen = page_rect_to_screen(t.geometry, t.pages, 0, field);
            // One point per point: the field keeps its sides, turned or not.
            const bool across = (view / 90 + page / 90) % 2 == 1;
            EXPECT_NEAR(screen.width(), across ? 22 : 100, 1e-3);
            EXPECT_NEAR(screen.height(), across ? 100 : 22, 1e-3);
            const std::array<double, 4> back =
                page_rect_from_screen(t.geometry, t.pages, 0, screen);
            // Compared element by element, so this also checks the order x0, y0, x1, y1: at 180
            // degrees the screen's top-left corner maps to the field's largest x.
            for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(back[i], field[i], 1e-3) << i;
            // A 30-point drag to the right moves the field along the screen.
            const ViewRect moved = resize_rect_by_handle(screen, {GestureKind::Move}, 30, 0, false);
            const std::array<double, 4> after =
                page_rect_from_screen(t.geometry, t.pages, 0, moved);
            // Depending on the turn, the drag shifts either x or y in PDF space and leaves the
            // other alone, so the sum of both shifts is 30 at every rotation.
            EXPECT_NEAR(std::abs(after[0] - field[0]) + std::abs(after[1] - field[1]), 30, 1e-3);
            // In PDF space the field stays 100 wide whatever the turn, as a move must not resize
            // it.
            EXPECT_NEAR(after[2] - after[0], 100, 1e-3);
        }
    }
}

// With the first corner NaN, both ends of each axis come from (50, 50), which leaves a rectangle
// without area: x is 10 + 50 = 60 and y is 120 - 50 = 70. A NaN in the result would fail
// EXPECT_NEAR.
TEST(PageMapping, ANotANumberCornerYieldsTheOtherOne) {
    const TurnedPage t(0, 0);
    const std::array<double, 4> r =
        page_rect_from_screen(t.geometry, t.pages, 0, {NAN, NAN, 50, 50});
    EXPECT_NEAR(r[0], 60, 1e-3);
    EXPECT_NEAR(r[2], 60, 1e-3);
    EXPECT_NEAR(r[1], 70, 1e-3);
    EXPECT_NEAR(r[3], 70, 1e-3);
}

}  // namespace
}  // namespace ts::ui

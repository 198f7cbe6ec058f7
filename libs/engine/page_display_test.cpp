/*
 * Checks how page boxes, points and recognised text map to display coordinates, and which pages a
 * filter keeps. The page helper builds a geometry whose width and height follow the rotation, and
 * the tests hand it to page_rect_to_display, displayed_text_items or filter_pages. No state is
 * shared between the tests.
 */
#include "engine/page_display.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::engine {
namespace {

PageGeometry page(float x0, float y0, float x1, float y1, std::uint16_t rotation) {
    // A quarter turn swaps the displayed sides: a 612 by 792 box at 90 gets width 792 and height
    // 612.
    const bool turned = rotation == 90 || rotation == 270;
    return PageGeometry{x0,      y0, x1, y1, turned ? y1 - y0 : x1 - x0, turned ? x1 - x0 : y1 - y0,
                        rotation};
}

// All four corners coincide, so the resulting rectangle collapses to one point and x0 equals x1.
std::array<PagePoint, 4> point(double x, double y) {
    return {PagePoint{x, y}, PagePoint{x, y}, PagePoint{x, y}, PagePoint{x, y}};
}

TEST(PageRectToDisplay, RotationsTable) {
    struct Case {
        PageGeometry page;
        PagePoint at;
        double x, y;
    };
    // At 90, the point (100, 700) lands at x = 700 and y = 612 - 100 = 512. The last case
    // subtracts a box origin that is not zero.
    const Case cases[] = {
        {page(0, 0, 612, 792, 0), {100, 700}, 100, 700},
        {page(0, 0, 612, 792, 90), {100, 700}, 700, 512},
        {page(0, 0, 612, 792, 180), {100, 700}, 512, 92},
        {page(0, 0, 612, 792, 270), {100, 700}, 92, 100},
        {page(50, 50, 250, 150, 0), {50, 150}, 0, 100},
    };
    for (const Case& c : cases) {
        const auto rect = page_rect_to_display(c.page, point(c.at.x, c.at.y));
        ASSERT_TRUE(rect.has_value());
        EXPECT_NEAR(rect->x0, c.x, 1e-3) << c.page.rotation;
        EXPECT_NEAR(rect->y0, c.y, 1e-3) << c.page.rotation;
        EXPECT_EQ(rect->x0, rect->x1);
    }
}

TEST(PageRectToDisplay, DegenerateBoxesAndValues) {
    // A box of zero width counts as 0.001 wide instead of dividing by zero.
    const auto narrow = page_rect_to_display(page(10, 0, 10, 100, 0), point(10.001, 50));
    ASSERT_TRUE(narrow.has_value());
    EXPECT_NEAR(narrow->x0, 0.0, 1e-6);
    EXPECT_FALSE(page_rect_to_display(page(0, 0, 100, 100, 0), point(NAN, 5)).has_value());
    EXPECT_FALSE(page_rect_to_display(page(0, 0, 100, 100, 0), point(INFINITY, 5)).has_value());
    // The helper computes width as NAN - 0, so it is set by hand; x1 itself stays NAN.
    PageGeometry unknown = page(0, 0, NAN, 100, 0);
    unknown.width = 100;
    EXPECT_TRUE(page_rect_to_display(unknown, point(0, 5)).has_value());
}

TEST(DisplayedTextItems, DropsPiecesUnderFourPointsAndWithoutText) {
    const PageGeometry a4 = page(0, 0, 595, 842, 0);
    // The first piece sits exactly on the limit of 4 and is kept. Its rectangle ends at 10 + 50 =
    // 60 and 10 + 4 = 14.
    const std::vector<RecognisedPiece> pieces = {
        {"tall enough", {10, 10}, {50, 0}, {0, 4}},
        {"too short", {10, 30}, {50, 0}, {0, 3.9}},
        {std::nullopt, {10, 50}, {50, 0}, {0, 10}},
    };
    const std::vector<DisplayedText> items = displayed_text_items(a4, pieces);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "tall enough");
    EXPECT_NEAR(items[0].rect.x1, 60, 1e-3);
    EXPECT_NEAR(items[0].rect.y1, 14, 1e-3);
}

TEST(FilterPages, ParityAndOrientation) {
    const std::vector<PageGeometry> pages = {page(0, 0, 100, 200, 0), page(0, 0, 200, 100, 0),
                                             page(0, 0, 100, 100, 0), page(0, 0, 100, 200, 90),
                                             page(0, 0, 100, 200, 0)};
    // Index 5 lies past the five pages and has to be dropped in each case.
    const std::vector<std::uint64_t> all = {0, 1, 2, 3, 4, 5};
    struct Case {
        std::uint8_t parity, orientation;
        std::vector<std::uint64_t> kept;
    };
    // Orientation 1 keeps page 3 because its turn makes it 200 wide and 100 high; the square page
    // 2 falls under orientation 2.
    const Case cases[] = {
        {0, 0, {0, 1, 2, 3, 4}}, {1, 0, {1, 3}},    {2, 0, {0, 2, 4}},
        {0, 1, {1, 3}},          {0, 2, {0, 2, 4}}, {1, 2, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filter_pages(pages, all, c.parity, c.orientation), c.kept)
            << int(c.parity) << "/" << int(c.orientation);
    }
    // Order and duplicates of the request survive.
    EXPECT_EQ(filter_pages(pages, {4, 0, 4}, 0, 0), (std::vector<std::uint64_t>{4, 0, 4}));
}

}  // namespace
}  // namespace ts::engine

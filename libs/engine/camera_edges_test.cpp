/*
 * Checks corner detection on generated photographs whose true corners are known, then on inputs
 * that must yield nothing, and checks the smoothing filter on tiny grids. Detection is compared
 * within a tolerance, since it works on a coarse grid. The smoothing values are small enough to be
 * exact in float and are compared for equality.
 */
#include "engine/camera_edges.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/camera_photo.hpp"

namespace ts::engine {
namespace {

double distance(geom::Point a, geom::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Compares corners by index, so the wanted ones must be listed top-left first and then clockwise,
// the order in which detection returns them.
void expect_corners_near(const geom::PageCorners& got, const geom::PageCorners& want,
                         double tolerance, const std::string& name) {
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_LE(distance(got[i], want[i]), tolerance)
            << name << " corner " << i << " at " << got[i].x << ", " << got[i].y;
}

TEST(DetectPageCorners, FindsASheetOnADarkTableWithinOnePercent) {
    const struct {
        std::string name;
        std::uint32_t width, height;
        geom::PageCorners corners;
    } cases[] = {
        {"cells of 2", 800, 600, {{{150, 100}, {650, 130}, {620, 520}, {120, 480}}}},
        {"cells of 4", 1600, 1200, {{{260, 150}, {1350, 230}, {1300, 1080}, {200, 1000}}}},
        {"cells of 3, factor 1000 / 334",
         1000,
         700,
         {{{120, 60}, {880, 90}, {850, 640}, {150, 610}}}},
        {"upright and portrait", 600, 900, {{{100, 80}, {500, 80}, {500, 820}, {100, 820}}}},
    };
    for (const auto& c : cases) {
        const testing::SheetPhoto photo = testing::sheet_photo(c.width, c.height, c.corners);
        const auto found = detect_page_corners(photo.rgba, c.width, c.height);
        ASSERT_TRUE(found) << c.name;
        const double diagonal =
            std::hypot(static_cast<double>(c.width), static_cast<double>(c.height));
        // One percent of the diagonal is 10 pixels for 800 by 600 and 20 for 1600 by 1200, or 5
        // grid cells in both cases.
        expect_corners_near(*found, c.corners, 0.01 * diagonal, c.name);
    }
}

TEST(DetectPageCorners, ASheetSlightlyOffTheRasterIsStillFound) {
    // The top-left corner is cut off by the raster; its two sides stay in view.
    const geom::PageCorners corners{{{-8, -6}, {760, 30}, {740, 560}, {40, 555}}};
    // Cells are 2 pixels here, so the cut corner lies about 4.5 cells left of the grid and 3.5
    // above it, within the allowed 8 and 6.
    const testing::SheetPhoto photo = testing::sheet_photo(800, 600, corners);
    const auto found = detect_page_corners(photo.rgba, 800, 600);
    ASSERT_TRUE(found);
    expect_corners_near(*found, corners, 10, "off the raster");
}

TEST(DetectPageCorners, NothingWithoutAConvincingSheet) {
    const std::vector<std::uint8_t> grey(400 * 300 * 4, 128);
    // This sheet covers 34200 of 480000 pixels, about 7 %.
    const testing::SheetPhoto small =
        testing::sheet_photo(800, 600, {{{300, 200}, {500, 210}, {490, 390}, {310, 380}}});
    // The same corners are found in the first test, so only the missing byte can be the cause of a
    // refusal here.
    const testing::SheetPhoto normal =
        testing::sheet_photo(800, 600, {{{150, 100}, {650, 130}, {620, 520}, {120, 480}}});
    const std::vector<std::uint8_t> narrow(15 * 1000 * 4, 200);
    // The entries hold spans, not copies, so the pictures above must outlive this table.
    const struct {
        std::string name;
        std::span<const std::uint8_t> bytes;
        std::uint32_t width, height;
    } cases[] = {
        {"uniformly grey", grey, 400, 300},
        {"a sheet under 12 % of the picture", small.rgba, 800, 600},
        {"15 pixels wide", narrow, 15, 1000},
        {"a byte short", std::span(normal.rgba).first(normal.rgba.size() - 1), 800, 600},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(detect_page_corners(c.bytes, c.width, c.height)) << c.name;
}

TEST(SmoothGrid, WeighsTheNeighbourhoodOneTwoOneWithTheBorderRepeated) {
    // A spike of 16 cancels the division by 16, so the result shows the weights themselves.
    LumaGrid spike{3, 3, {0, 0, 0, 0, 16, 0, 0, 0, 0}};
    EXPECT_EQ(smooth_grid(spike).cells, (std::vector<float>{1, 2, 1, 2, 4, 2, 1, 2, 1}));
    LumaGrid corner{2, 2, {16, 0, 0, 0}};
    // The top-left cell stands in for its missing neighbours too: 9 of 16 weights.
    EXPECT_EQ(smooth_grid(corner).cells, (std::vector<float>{9, 3, 3, 1}));
    // The weights add up to one, so an even grid must come back unchanged, borders included.
    LumaGrid flat{4, 2, std::vector<float>(8, 77)};
    EXPECT_EQ(smooth_grid(flat).cells, flat.cells);
}

}  // namespace
}  // namespace ts::engine

/*
 * Pins down the arithmetic that turns a zoom into image scales, keys and tiles, mostly through
 * tables of inputs and exact results. The cases sit on the boundaries: a side exactly at a cap, a
 * scale that is not a number, a range ending on a tile edge. The last test chains pixels_at,
 * tile_side and visible_tiles, each feeding the next, to bound the number of tiles for a large
 * page.
 */
#include "ui/canvas/page_tiles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <set>

#include "ui/canvas/page_requests.hpp"

namespace ts::ui {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ScaleKey, RoundsAndSaturates) {
    // A key counts steps of 1/65536, so 0.5 becomes 32768 and 0.4 of one step rounds to 0. Scales
    // too large for a key all share kNoScaleKey, which therefore stands for no particular scale.
    const struct {
        float scale;
        std::uint64_t key;
    } cases[] = {{1.0f, 65536}, {0.5f, 32768},       {1.0f / 65536 * 0.4f, 0}, {-3.0f, 0},
                 {kNaN, 0},     {kInf, kNoScaleKey}, {1e30f, kNoScaleKey}};
    for (const auto& c : cases) EXPECT_EQ(scale_key(c.scale), c.key) << c.scale;
}

TEST(PageImageWant, KeepsItsFortyByteLayout) {
    // Checked while compiling: moving or resizing one of these fields stops the build instead of
    // failing a run.
    static_assert(sizeof(PageImageWant) == 40);
    static_assert(offsetof(PageImageWant, page) == 0);
    static_assert(offsetof(PageImageWant, scale_key) == 8);
    static_assert(offsetof(PageImageWant, scale) == 16);
    static_assert(offsetof(PageImageWant, kind) == 20);
    static_assert(offsetof(PageImageWant, x) == 24);
    static_assert(offsetof(PageImageWant, height) == 36);
    const PageImageWant want{};
    EXPECT_EQ(want.kind, ImageKind::WholePage);
}

TEST(WholePagePlan, TilesOnlyAboveTheCap) {
    // Only the key of a held image matters to the plan, so textures and sizes stay empty.
    const PageImage sharper{nullptr, scale_key(3.0f), 0, 0};
    const PageImage coarser{nullptr, scale_key(1.0f), 0, 0};
    const PageImage unusable{nullptr, kNoScaleKey, 0, 0};
    // The cap rows differ by one point: 1024 × 4 is 4096 and fits, 1025 × 4 is 4100 and is tiled.
    // With a texture limit of 1024 both caps shrink to it, so even 2000 pixels are tiled, at 1024
    // / 1000.
    const struct {
        const char* name;
        float w, h, render_scale, max_side;
        const PageImage* held;
        bool tiled;
        float scale;
    } cases[] = {
        {"fits", 500, 800, 2, 16384, nullptr, false, 2},
        {"long side exactly at the cap", 500, 1024, 4, 16384, nullptr, false, 4},
        {"just above the cap", 500, 1025, 4, 16384, nullptr, true, 2048.0f / 1025},
        {"small texture limit", 500, 1000, 2, 1024, nullptr, true, 1024.0f / 1000},
        {"sharper held image kept", 500, 1000, 8, 16384, &sharper, true, 3},
        {"coarser held image not kept", 500, 1000, 8, 16384, &coarser, true, 2.048f},
        {"unusable held key", 500, 1000, 8, 16384, &unusable, true, 2.048f},
        {"limit not a number", 500, 1000, 8, kNaN, nullptr, true, 2.048f},
    };
    for (const auto& c : cases) {
        // The key 777 does not belong to any of these scales, so finding it in the plan proves
        // that the caller's key was passed through and not computed again.
        const WholePagePlan plan =
            whole_page_plan(c.w, c.h, c.render_scale, 777, c.max_side, c.held);
        EXPECT_EQ(plan.tiled, c.tiled) << c.name;
        EXPECT_NEAR(plan.scale, c.scale, 1e-4f) << c.name;
        if (!plan.tiled) {
            EXPECT_EQ(plan.key, 777u) << c.name;
        }
        if (c.held == &sharper) {
            EXPECT_EQ(plan.key, sharper.scale_key) << c.name;
        }
    }
}

TEST(PixelsAt, AtLeastOneAndSaturating) {
    EXPECT_EQ(pixels_at(1, 0), 1u);
    // 100.01 less the slack is still a hair above 100 in single precision, so it rounds up to 101.
    EXPECT_EQ(pixels_at(100, 1.0001f), 101u);
    EXPECT_EQ(pixels_at(100, 1.00005f), 100u);  // the 0.01 slack
    // The product, 1e40, is beyond a float but not beyond the double used for it.
    EXPECT_EQ(pixels_at(1e30f, 1e10f), 4294967295u);
    EXPECT_EQ(pixels_at(kNaN, 1), 1u);
}

TEST(TileSide, FollowsZoomPageSizeAndLimits) {
    // The larger of the zoom's side and a quarter of the page wins before the limits apply. At
    // zoom 8 the zoom alone gives about 1365, so a 10,000 pixel page takes 2500.
    const struct {
        float render_scale;
        std::uint32_t W, H;
        float max_side;
        std::uint32_t side;
    } cases[] = {
        {2, 3000, 3000, 16384, 1024},    // small zoom: the base side
        {12, 3000, 3000, 16384, 2048},   // 12 / 6 × 1024
        {12, 20000, 3000, 16384, 4096},  // a quarter would be 5000
        {8, 10000, 10000, 16384, 2500},  // a quarter of the long side
        {8, 10000, 10000, 2000, 2000},   // the texture limit
        {8, 10000, 10000, 10, 64},       // never under 64
        {kNaN, 10000, 10000, 16384, 1024},   {-1, 10000, 10000, 16384, 1024},
        {1e-40f, 10000, 10000, 16384, 1024},  // not a normal number
    };
    for (const auto& c : cases)
        EXPECT_EQ(tile_side(c.render_scale, c.W, c.H, c.max_side), c.side) << c.render_scale;
}

TEST(VisibleTiles, NearestTheMiddleFirstAndNarrowAtTheEdges) {
    // 2500 × 1500 pixels in tiles of 1024: three columns, two rows.
    const auto tiles = visible_tiles(2500, 1500, 1024, {0, 0, 2500, 1500});
    ASSERT_EQ(tiles.size(), 6u);
    // The middle is (1250, 750). The tile at column 1, row 0 has its centre at (1536, 512), 286 +
    // 238 = 524 away; column 0 in the same row is 738 + 238 = 976 away.
    EXPECT_EQ(tiles[0].x, 1024u);  // the middle column first
    EXPECT_EQ(tiles[0].y, 0u);
    for (const TileSpot& t : tiles) {
        // The last column keeps 2500 - 2048 = 452 pixels and the last row 1500 - 1024 = 476.
        EXPECT_EQ(t.width, t.x == 2048 ? 452u : 1024u);
        EXPECT_EQ(t.height, t.y == 1024 ? 476u : 1024u);
    }
}

TEST(VisibleTiles, ARangeAtTheVeryEdgeWantsNoEmptyTile) {
    // The range ends exactly on the page's edge and a tile boundary.
    EXPECT_TRUE(visible_tiles(2048, 2048, 1024, {2048, 0, 2048, 100}).empty());
    // Pixel 2047 is the last one on the page and lies in column 2047 / 1024 = 1, which starts at
    // 1024.
    const auto one = visible_tiles(2048, 2048, 1024, {2047, 0, 2048, 1});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 1024u);
}

TEST(VisibleTiles, AHugePageAtZoomEightHasAtMostFourASide) {
    const std::uint32_t W = pixels_at(1250, 8), H = W;  // 10,000 pixels a side
    // A quarter of 10,000 is 2500, exactly four tiles a side. The zoom's own side of about 1365
    // would need eight.
    const std::uint32_t T = tile_side(8, W, H, 16384);
    const auto tiles = visible_tiles(W, H, T, {0, 0, W, H});
    std::set<std::uint32_t> columns, rows;
    for (const TileSpot& t : tiles) {
        columns.insert(t.x);
        rows.insert(t.y);
        EXPECT_LE(t.width, T);
    }
    EXPECT_LE(columns.size(), 4u);
    EXPECT_LE(rows.size(), 4u);
    // Equality shows that every pairing of a column and a row is present and none is repeated.
    EXPECT_EQ(tiles.size(), columns.size() * rows.size());
}

}  // namespace
}  // namespace ts::ui

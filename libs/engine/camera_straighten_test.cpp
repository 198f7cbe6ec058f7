/*
 * Checks straighten_page on small synthetic rasters whose right answer can be worked out by hand:
 * an unchanged copy, output sizes, white outside the raster, and refusals. Each test builds
 * premultiplied RGBA bytes and four corners, then inspects either the RGB picture or the error
 * text. A successful result is asserted before it is dereferenced, and sizes are asserted before
 * pixels are indexed, so a failure stops the test instead of reading outside the picture.
 */
#include "engine/camera_straighten.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ts::engine {
namespace {

// Premultiplied pixels with varied colour and alpha.
std::vector<std::uint8_t> varied_raster(std::uint32_t width, std::uint32_t height) {
    // Widening width to size_t first keeps the product from wrapping in 32 bits.
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
        // Alpha runs from 56 to 255. Each colour is then taken modulo alpha + 1, so it cannot
        // exceed alpha, as premultiplied colour requires.
        const auto alpha = static_cast<std::uint8_t>(255 - (i * 37) % 200);
        rgba[i * 4] = static_cast<std::uint8_t>((i * 53) % (alpha + 1u));
        rgba[i * 4 + 1] = static_cast<std::uint8_t>((i * 11) % (alpha + 1u));
        rgba[i * 4 + 2] = static_cast<std::uint8_t>((i * 97) % (alpha + 1u));
        rgba[i * 4 + 3] = alpha;
    }
    return rgba;
}

TEST(StraightenPage, TheRastersOwnCornersReproduceItOverWhiteInAnyOrder) {
    const std::uint32_t w = 9, h = 7;
    const std::vector<std::uint8_t> rgba = varied_raster(w, h);
    const PageCorners corners{{{0, 0}, {9, 0}, {9, 7}, {0, 7}}};
    // The same rectangle is given in three orders, one shuffled and one reversed; the output must
    // come out upright and unmirrored each time, so the function has to sort the corners itself.
    for (const PageCorners& given :
         {corners, PageCorners{corners[2], corners[0], corners[3], corners[1]},
          PageCorners{corners[3], corners[2], corners[1], corners[0]}}) {
        const auto picture = straighten_page(rgba, w, h, given);
        ASSERT_TRUE(picture) << picture.error();
        ASSERT_EQ(picture->width, w);
        ASSERT_EQ(picture->height, h);
        // Premultiplied colour over white is colour + 255 - alpha: a channel of 40 under alpha 200
        // gives 95. The comparison is exact, so resampling must not blend neighbouring pixels when
        // the sheet is the whole raster.
        for (std::size_t i = 0; i < std::size_t{w} * h; ++i) {
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(picture->rgb[i * 3 + c], 255 + rgba[i * 4 + c] - rgba[i * 4 + 3])
                    << "pixel " << i << " channel " << c;
        }
    }
}

TEST(StraightenPage, SizesFollowTheLongerSidesUnderTheCap) {
    // The corners reach far beyond this 4 × 4 raster, since only the size of the result matters
    // here. The trapezoid's slanted sides measure hypot(100, 500) = 509.9, expected as 509. The
    // second case has 8e7 pixels, so both sides shrink by sqrt(0.5) to 7071 and 5656.
    const std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
    const struct {
        std::string name;
        PageCorners corners;
        std::uint32_t width, height;
    } cases[] = {
        {"trapezoid", {{{0, 0}, {1000, 0}, {900, 500}, {100, 500}}}, 1000, 509},
        {"40 megapixels, kept in proportion",
         {{{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}}},
         7071,
         5656},
    };
    for (const auto& c : cases) {
        const auto picture = straighten_page(rgba, 4, 4, c.corners);
        ASSERT_TRUE(picture) << c.name << ": " << picture.error();
        EXPECT_EQ(picture->width, c.width) << c.name;
        EXPECT_EQ(picture->height, c.height) << c.name;
        EXPECT_EQ(picture->rgb.size(), std::size_t{c.width} * c.height * 3) << c.name;
    }
}

TEST(StraightenPage, PixelsFromOffTheRasterAreWhiteAndNearItRepeatTheEdge) {
    const std::uint32_t side = 4;
    std::vector<std::uint8_t> black(side * side * 4, 0);
    // Alpha must be raised to 255, because a fully transparent pixel would also come out white and
    // hide the difference from off-raster pixels.
    for (std::size_t i = 0; i < side * side; ++i) black[i * 4 + 3] = 255;
    // Twelve output pixels across, four of them off each side by a whole pixel.
    const auto picture = straighten_page(black, side, side, {{{-4, -4}, {8, -4}, {8, 8}, {-4, 8}}});
    ASSERT_TRUE(picture) << picture.error();
    ASSERT_EQ(picture->width, 12u);
    const auto grey_at = [&](std::uint32_t x, std::uint32_t y) {
        return picture->rgb[(std::size_t{y} * 12 + x) * 3];
    };
    const struct {
        std::uint32_t x;
        int value;
    } row[] = {{0, 255}, {3, 255}, {4, 0}, {7, 0}, {8, 255}, {11, 255}};
    // Row 6 has its centre at y = 2.5, inside the raster, so only x decides. Column 3 is centred
    // at -0.5 and is white; column 4 is centred at 0.5 and is black.
    for (const auto& r : row) EXPECT_EQ(grey_at(r.x, 6), r.value) << "column " << r.x;

    // Half a pixel out the edge pixel repeats.
    const auto near = straighten_page(black, side, side, {{{-0.5, 0}, {4, 0}, {4, 4}, {-0.5, 4}}});
    ASSERT_TRUE(near);
    EXPECT_EQ(near->rgb[0], 0);
}

TEST(StraightenPage, RefusesUnreadableRastersAndUnusableCorners) {
    const std::vector<std::uint8_t> rgba(8 * 8 * 4, 255);
    const PageCorners good{{{0, 0}, {8, 0}, {8, 8}, {0, 8}}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string unreadable = "the page could not be read as a picture";
    const std::string not_convex = "the four corners must enclose an area (a convex quadrilateral)";
    // The zero-width case passes zero bytes, which agrees with 0 × 8 × 4, so a byte count check
    // alone would accept it. The NaN case matters because comparisons with NaN are false, and a
    // test for a bad shape can miss it.
    const struct {
        std::string name;
        std::size_t bytes;
        std::uint32_t width, height;
        PageCorners corners;
        std::string message;
    } cases[] = {
        {"a byte short", rgba.size() - 1, 8, 8, good, unreadable},
        {"no width", 0, 0, 8, good, unreadable},
        {"size larger than the bytes", rgba.size(), 9, 8, good, unreadable},
        {"three in a line", rgba.size(), 8, 8, {{{0, 0}, {4, 0}, {8, 0}, {4, 8}}}, not_convex},
        {"one inside the triangle",
         rgba.size(),
         8,
         8,
         {{{0, 0}, {8, 0}, {4, 8}, {4, 3}}},
         not_convex},
        {"a NaN", rgba.size(), 8, 8, {{{0, 0}, {8, nan}, {8, 8}, {0, 8}}}, not_convex},
    };
    for (const auto& c : cases) {
        const auto picture =
            straighten_page(std::span(rgba).first(c.bytes), c.width, c.height, c.corners);
        ASSERT_FALSE(picture) << c.name;
        EXPECT_EQ(picture.error(), c.message) << c.name;
    }
}

}  // namespace
}  // namespace ts::engine

/*
 * Checks the region search on small pictures with a few changed pixels. A table covers the
 * tolerance, the ignored alpha channel, cell edges and grouping, while separate tests cover a
 * second picture of another size, empty pictures and bytes that stop early. Pictures start out
 * uniform, so a region can only come from a change the test made.
 */
#include "compare/raster_diff.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ts::compare {
namespace {

// Owns the bytes, all starting at 200; view() only borrows them, so the picture must outlive the
// view.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;

    Picture(std::uint32_t w, std::uint32_t h)
        : width(w), height(h), pixels(std::size_t{w} * h * 4, 200) {}
    std::uint8_t* at(std::uint32_t x, std::uint32_t y) {
        return &pixels[(std::size_t{y} * width + x) * 4];
    }
    RasterView view() const { return {pixels, width, height}; }
};

TEST(RasterDiff, CellsAndGroups) {
    struct Case {
        const char* what;
        std::uint32_t width, height;
        std::vector<std::array<std::uint32_t, 3>> changes;  // x, y, channel
        int amount;
        std::vector<DiffRegion> regions;
    };
    const std::vector<Case> cases = {
        {"identical", 32, 16, {}, 0, {}},
        {"25 over a tolerance of 24", 32, 16, {{3, 4, 1}}, 25, {{0, 0, 8, 8}}},
        {"exactly the tolerance", 32, 16, {{3, 4, 1}}, 24, {}},
        {"alpha only", 32, 16, {{3, 4, 3}}, 100, {}},
        {"narrow last column", 10, 8, {{9, 0, 0}}, 50, {{8, 0, 10, 8}}},
        {"one cell between joins", 32, 8, {{0, 0, 0}, {16, 0, 2}}, 50, {{0, 0, 24, 8}}},
        {"two cells between do not",
         32,
         8,
         {{0, 0, 0}, {24, 0, 2}},
         50,
         {{0, 0, 8, 8}, {24, 0, 32, 8}}},
        {"groups in the order of their first cell",
         40,
         40,
         {{33, 1, 0}, {1, 30, 0}},
         -50,
         {{32, 0, 40, 8}, {0, 24, 8, 32}}},
        {"a diagonal chain is one group",
         40,
         40,
         {{0, 0, 0}, {16, 16, 0}, {32, 32, 0}},
         50,
         {{0, 0, 40, 40}}},
    };
    for (const Case& c : cases) {
        Picture first(c.width, c.height);
        const Picture second = first;
        // Channel values move from 200 to 225 for an amount of 25, or to 150 for -50; the alpha
        // case's 300 wraps to 44, still far beyond the tolerance.
        for (const auto& [x, y, channel] : c.changes)
            first.at(x, y)[channel] = static_cast<std::uint8_t>(200 + c.amount);
        EXPECT_EQ(diff_page_rasters(first.view(), second.view(), 24), c.regions) << c.what;
    }
}

TEST(RasterDiff, AHalfSizeSecondPictureIsSampledAtTheFirstsPixels) {
    Picture first(32, 32);
    Picture second(16, 16);
    EXPECT_TRUE(diff_page_rasters(first.view(), second.view(), 0).empty());
    // Second's pixel (10, 2) stands for the first's pixels (20..21, 4..5).
    second.at(10, 2)[0] = 0;
    // Columns 20 and 21 lie in cell 2, and rows 4 and 5 in cell 0, which gives pixels 16 to 24 by
    // 0 to 8.
    EXPECT_EQ(diff_page_rasters(first.view(), second.view(), 24),
              (std::vector<DiffRegion>{{16, 0, 24, 8}}));
}

TEST(RasterDiff, EmptyOrShortPicturesAreNotFailures) {
    Picture first(16, 16);
    Picture other(16, 16);
    other.at(15, 15)[0] = 0;
    const Picture none(0, 16);
    EXPECT_TRUE(diff_page_rasters(none.view(), other.view(), 24).empty());
    EXPECT_TRUE(diff_page_rasters(first.view(), RasterView{other.pixels, 16, 0}, 24).empty());
    // The bytes end before the last row: its pixels are not compared.
    RasterView shortened = other.view();
    // Fifteen rows of 16 pixels make 960 bytes, so the changed pixel in row 15 is cut off.
    shortened.pixels = shortened.pixels.first(16 * 15 * 4);
    EXPECT_TRUE(diff_page_rasters(first.view(), shortened, 24).empty());
    EXPECT_TRUE(diff_page_rasters(first.view(), RasterView{{}, 16, 16}, 24).empty());
    // With all bytes present the same change is found, so the empty results before come from the
    // missing input.
    EXPECT_EQ(diff_page_rasters(first.view(), other.view(), 24),
              (std::vector<DiffRegion>{{8, 8, 16, 16}}));
}

}  // namespace
}  // namespace ts::compare

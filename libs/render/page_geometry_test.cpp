/*
 * Checks the path from a page entry through page_frame to raster_geometry with a table of sizes
 * and limits, then the region offset, the drawn box and the refused boxes on their own. The
 * expected numbers pin the limits as well as the arithmetic, so a changed limit constant shows up
 * here. The last test covers format_f32, whose exact text also appears in the expected error
 * messages.
 */
#include "render/page_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ts::render {
namespace {

// Media and crop get the same box, so the visible box is the one given; tests that need another
// crop overwrite it afterwards.
PageEntry box(double x0, double y0, double x1, double y1, float user_unit = 1, int rotation = 0) {
    return {{x0, y0, x1, y1}, {x0, y0, x1, y1}, user_unit, rotation};
}

RenderRequest whole(float scale) { return {0, 0, WholePage{}, scale, false, false}; }
RenderRequest region(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                     float scale) {
    return {0, 0, PageRegion{x, y, w, h}, scale, false, false};
}

TEST(PageGeometry, SizesAndLimits) {
    PageEntry crop_outside = box(0, 0, 200, 100);
    // Shares no point with the media box, so the intersection is empty.
    crop_outside.crop = {300, 300, 400, 400};
    PageEntry cropped = box(0, 0, 612, 792);
    cropped.crop = {100, 200, 300, 500};

    struct Case {
        const char* name;
        PageEntry entry;
        RenderRequest request;
        float page_width, page_height;
        std::uint32_t width, height;
        float scale;
    };
    // The long side sets the limit: 8192 / 841.8898 is about 9.73, and 595.2756 times that is
    // about 5792.3, which rounds up to 5793.
    const float a4_side_scale = 8192.0f / 841.8898f;
    // For the 1000-point squares the pixel count binds first, since the side alone would allow
    // 8.192. The long strip is held by its side, 8192 / 1e6 = 0.008192, which leaves its height
    // far below one pixel, so that is raised to 1.
    const Case cases[] = {
        {"crop outside media is A4", crop_outside, whole(1), 595.2756f, 841.8898f, 596, 842, 1},
        {"empty box is A4", box(0, 0, 0, 0), whole(1), 595.2756f, 841.8898f, 596, 842, 1},
        {"tiny box is A4", box(0, 0, 0.0001, 50), whole(1), 595.2756f, 841.8898f, 596, 842, 1},
        {"crop intersects media", cropped, whole(2), 200, 300, 400, 600, 2},
        {"UserUnit 2", box(0, 0, 100, 100, 2), whole(1), 200, 200, 200, 200, 1},
        {"small side raised to a point", box(0, 0, 0.5, 50), whole(1), 1, 50, 1, 50, 1},
        {"rotation 90 swaps", box(0, 0, 200, 100, 1, 90), whole(1), 100, 200, 100, 200, 1},
        {"rotation 180 keeps", box(0, 0, 200, 100, 1, 180), whole(1), 200, 100, 200, 100, 1},
        {"side limit", box(0, 0, 595.2756, 841.8898), whole(100), 595.2756f, 841.8898f, 5793, 8192,
         a4_side_scale},
        {"pixel-count limit", box(0, 0, 1000, 1000), whole(100), 1000, 1000, 8000, 8000, 8},
        {"long strip", box(0, 0, 1e6, 1), whole(1), 1e6f, 1, 8192, 1, 0.008192f},
        {"undefined scale takes the limit", box(0, 0, 1000, 1000), whole(NAN), 1000, 1000, 8000,
         8000, 8},
        {"negative scale takes the limit", box(0, 0, 100, 100), whole(-1), 100, 100, 8000, 8000,
         80},
        {"region of width 0", box(0, 0, 200, 100), region(0, 0, 0, 10, 1), 200, 100, 1, 10, 1},
        {"region side limit", box(0, 0, 200, 100), region(0, 0, 10000, 5000, 1), 200, 100, 4096,
         4096, 1},
        {"region scale raised", box(0, 0, 200, 100), region(0, 0, 5, 5, 0.001f), 200, 100, 5, 5,
         0.01f},
        {"region scale lowered", box(0, 0, 200, 100), region(0, 0, 5, 5, 1000), 200, 100, 5, 5,
         400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = page_frame(c.entry, 0);
        // Must stop the test on failure, because the lines below dereference the frame.
        ASSERT_TRUE(frame.has_value()) << frame.error();
        EXPECT_FLOAT_EQ(frame->width, c.page_width);
        EXPECT_FLOAT_EQ(frame->height, c.page_height);
        const RasterGeometry g = raster_geometry(*frame, c.request);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_FLOAT_EQ(g.scale, c.scale);
    }
}

TEST(PageGeometry, RegionOffsetIsItsCorner) {
    // The corner is taken as it stands: at scale 2 the offset is still 30 and 40, not 60 and 80.
    const RasterGeometry g =
        raster_geometry(*page_frame(box(0, 0, 200, 100), 0), region(30, 40, 10, 10, 2));
    EXPECT_EQ(g.offset_x, 30.0f);
    EXPECT_EQ(g.offset_y, 40.0f);
    const RasterGeometry w = raster_geometry(*page_frame(box(0, 0, 200, 100), 0), whole(2));
    EXPECT_EQ(w.offset_x, 0.0f);
    EXPECT_EQ(w.offset_y, 0.0f);
}

TEST(PageGeometry, TheDrawnBoxIsTheVisibleBoxInUserSpace) {
    PageEntry entry = box(0, 0, 612, 792, 2);
    entry.crop = {100.5, 200, 300, 500.25};
    const PageFrame frame = *page_frame(entry, 0);
    // Compared exactly, without tolerance: a box taken as given must keep its edges to the last
    // bit, and UserUnit 2 must not scale it.
    EXPECT_EQ(frame.box, (std::array<double, 4>{100.5, 200, 300, 500.25}));
    // An empty box still places the A4 page: its corner at 10, 20 is kept and the far edges are
    // measured from there.
    const PageFrame a4 = *page_frame(box(10, 20, 10, 20), 0);
    EXPECT_EQ(a4.box[0], 10);
    EXPECT_EQ(a4.box[1], 20);
    EXPECT_FLOAT_EQ(static_cast<float>(a4.box[2] - a4.box[0]), 595.2756f);
}

TEST(PageGeometry, InvalidBoxesAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    // Index 2 is reported as page 3, since messages count pages from one.
    auto infinite = page_frame(box(0, 0, inf, inf), 2);
    ASSERT_FALSE(infinite.has_value());
    EXPECT_EQ(infinite.error(), "page 3 has an empty or invalid page box (inf×inf pt)");
    // The box is finite, but 100 × 1e38 and 50 × 1e38 both exceed the float range.
    auto overflow = page_frame(box(0, 0, 100, 50, 1e38f), 0);
    ASSERT_FALSE(overflow.has_value());
    EXPECT_EQ(overflow.error(), "page 1 has an empty or invalid page box (inf×inf pt)");
}

TEST(FormatF32, PrintsLikeRust) {
    EXPECT_EQ(format_f32(100.0f), "100");
    EXPECT_EQ(format_f32(0.1f), "0.1");
    EXPECT_EQ(format_f32(-2.5f), "-2.5");
    EXPECT_EQ(format_f32(595.2756f), "595.2756");
    EXPECT_EQ(format_f32(1e20f), "100000000000000000000");
    EXPECT_EQ(format_f32(5.5e-7f), "0.00000055");
    EXPECT_EQ(format_f32(0.0f), "0");
    // Rounding to seven significant digits would print this as 0.5, so it shows that the shortest
    // round-trip digits are used.
    EXPECT_EQ(format_f32(0.49999997f), "0.49999997");
    EXPECT_EQ(format_f32(16777215.0f), "16777215");
    EXPECT_EQ(format_f32(1.0000001e-10f), "0.00000000010000001");
    EXPECT_EQ(format_f32(NAN), "NaN");
    EXPECT_EQ(format_f32(-INFINITY), "-inf");
}

}  // namespace
}  // namespace ts::render

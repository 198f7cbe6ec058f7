#include "forms/raster_detection.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::forms {
namespace {

// A white RGBA picture to draw black strokes on.
struct Picture {
    std::uint32_t width, height;
    std::vector<std::uint8_t> rgba;
    Picture(std::uint32_t w, std::uint32_t h, std::uint8_t alpha = 255)
        : width(w), height(h), rgba(std::size_t{4} * w * h, 255) {
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = alpha;
    }
    void ink(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
        for (std::uint32_t y = y0; y < y1; ++y) {
            for (std::uint32_t x = x0; x < x1; ++x) {
                std::uint8_t* p = &rgba[4 * (std::size_t{y} * width + x)];
                p[0] = p[1] = p[2] = 0;
                p[3] = 255;
            }
        }
    }
    // The outline of a box, one pixel wide, columns x0..x1 and rows y0..y1
    // inclusive.
    void frame(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
        ink(x0, y0, x1 + 1, y0 + 1);
        ink(x0, y1, x1 + 1, y1 + 1);
        ink(x0, y0, x0 + 1, y1 + 1);
        ink(x1, y0, x1 + 1, y1 + 1);
    }
    DetectedShapes detect(double scale) const {
        return detect_fields_raster(rgba, width, height, scale);
    }
};

TEST(DetectFieldsRaster, UnusableInputGivesNothing) {
    Picture page(400, 300);
    page.frame(50, 50, 250, 100);
    ASSERT_FALSE(page.detect(2).boxes.empty());
    const DetectedShapes none;
    EXPECT_EQ(page.detect(0.24), none);
    EXPECT_EQ(page.detect(20.5), none);
    EXPECT_EQ(page.detect(NAN), none);
    EXPECT_EQ(page.detect(INFINITY), none);
    EXPECT_EQ(detect_fields_raster(page.rgba, 400, 299, 2), none) << "byte count";
    EXPECT_EQ(detect_fields_raster(std::vector<std::uint8_t>(4 * 7 * 100, 0), 7, 100, 2), none);
    // 4000 x 3001 is over the pixel cap, whatever the bytes.
    EXPECT_EQ(detect_fields_raster({}, 4000, 3001, 2), none);
    EXPECT_EQ(Picture(400, 300).detect(2), none) << "blank";
    EXPECT_EQ(Picture(400, 300, 0).detect(2), none) << "transparent";
}

TEST(DetectFieldsRaster, BoxesAndUnderlinesAtScaleTwo) {
    // Scale 2: pad 2, walls dilated by one pixel, min side 8, max height 240.
    Picture page(400, 300);
    page.frame(50, 50, 250, 100);  // an empty box
    page.frame(50, 150, 60, 290);  // too tall inside: no box
    page.frame(300, 50, 305, 60);  // too small inside: no box
    page.ink(100, 200, 160, 201);  // a free underline of 60 pixels
    page.ink(200, 220, 260, 221);  // a rule ending in a stroke on one side
    page.ink(259, 210, 260, 221);
    const DetectedShapes found = page.detect(2);
    // The interior 51..249 x 51..99 less the wall dilation is 52..248 x
    // 52..98; grown by pad it spans columns 50..251 and rows 50..101.
    ASSERT_EQ(found.boxes.size(), 1u);
    EXPECT_EQ(found.boxes[0], (ShapeRect{25, (300 - 101) / 2.0, 125.5, (300 - 50) / 2.0}));
    ASSERT_EQ(found.lines.size(), 2u);
    EXPECT_EQ(found.lines[0], (ShapeRect{50, 50, 80, 50}));
    EXPECT_EQ(found.lines[1], (ShapeRect{100, 40, 130, 40}));
}

TEST(DetectFieldsRaster, ACaptionLeavesTheEmptyBand) {
    Picture page(400, 300);
    page.frame(40, 40, 300, 140);
    page.ink(50, 50, 120, 60);  // a caption in the upper part
    const DetectedShapes found = page.detect(2);
    ASSERT_EQ(found.boxes.size(), 1u);
    // Rows from 2 below the caption (G = 2) to the lower edge plus pad.
    EXPECT_EQ(found.boxes[0], (ShapeRect{20, (300 - 141) / 2.0, 150.5, (300 - 62) / 2.0}));
    // A small box with a tick in it is dropped.
    Picture ticked(200, 200);
    ticked.frame(50, 50, 90, 90);
    ticked.ink(60, 60, 80, 80);
    EXPECT_TRUE(ticked.detect(2).boxes.empty());
}

TEST(DetectFieldsRaster, BoxesStopAtTheCap) {
    // 4,200 small boxes of 10 x 10 interior at scale 1.
    Picture page(1400, 1550);
    for (std::uint32_t i = 0; i < 4200; ++i) {
        const std::uint32_t x = 2 + (i % 100) * 14, y = 2 + (i / 100) * 14;
        page.frame(x, y, x + 11, y + 11);
    }
    EXPECT_EQ(page.detect(1).boxes.size(), 4000u);
}

TEST(FindInkRuns, GapsLengthAndInkShare) {
    // Along one row: a run of 6 with a gap of 1 kept whole; a run of 3 too
    // short; a sparse run under three quarters ink.
    const std::vector<std::uint8_t> mask = {1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0,
                                            1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> expected = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(find_ink_runs(mask, 30, 1, 4, 1, true), expected);
    EXPECT_EQ(find_ink_runs(mask, 1, 30, 4, 1, false), expected);
}

}  // namespace
}  // namespace ts::forms

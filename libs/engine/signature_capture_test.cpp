/*
 * Checks the capture against drawn pictures whose ink positions are known, from the whole path of
 * frame, mask and cut-out down to single filters. The `photo` helper draws most sheets, with a
 * light gradient, an optional shadow and wavy strokes; other tests build their gray values or bits
 * directly. Expected positions leave a few pixels of tolerance where smoothing softens an edge,
 * while sizes, labels and turned pixels are compared exactly.
 */
#include "engine/signature_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "filters/jpeg_encode.hpp"

namespace ts::engine {
namespace {

using ScanKind = SignatureScanError::Kind;

// Paper lit from the left (200 to 240), a hard shadow over the right part
// (a third as bright) and `lines` of dark strokes, each a wave 3 pixels
// thick from x 150 to 350 around its centre row.
RgbPicture photo(std::uint32_t width, std::uint32_t height, std::vector<int> lines,
                 std::uint32_t shadow_from = UINT32_MAX) {
    RgbPicture p{width, height, cos::Bytes(std::size_t{width} * height * 3)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            float v = 200.0f + 40.0f * x / width;
            if (x >= shadow_from) v *= 0.33f;
            for (const int centre : lines) {
                const double wave = centre + 12 * std::sin((x - 150) / 15.0);
                // Strokes are set after the shadow is applied, so ink has the value 40 in light
                // and shadow alike.
                if (x >= 150 && x <= 350 && std::abs(y - wave) <= 1.5) v = 40;
            }
            for (int c = 0; c < 3; ++c)
                p.rgb[(std::size_t{y} * width + x) * 3 + c] = static_cast<std::uint8_t>(v);
        }
    }
    return p;
}

std::uint8_t alpha_at(const SignatureMask& mask, std::size_t width, std::size_t x, std::size_t y) {
    // Uses `at`, so a position outside the mask throws instead of reading foreign memory.
    return mask.alpha.at(y * width + x);
}

TEST(SignatureCapture, InkIsFoundUnderUnevenLightAndNotAtAShadowEdge) {
    // The shadow begins at x 450, where the gray falls from 229 to 75. That is below 45 % of the
    // lighter side, so the edge rule applies and not the ink thresholds.
    const RgbPicture shot = photo(600, 400, {200}, 450);
    const std::vector<std::uint8_t> gray = photo_to_gray(shot);
    const SignatureMask mask = extract_signature_mask(gray, 600, 400, {std::nullopt, true, 50});
    ASSERT_TRUE(mask.found);
    // Around the strokes: x 150..350, rows 200 ± 13.
    EXPECT_NEAR(static_cast<double>(mask.x), 150, 2);
    EXPECT_NEAR(static_cast<double>(mask.x + mask.width), 351, 2);
    EXPECT_NEAR(static_cast<double>(mask.y), 187, 3);
    EXPECT_NEAR(static_cast<double>(mask.y + mask.height), 214, 3);
    // The wave's sine is 0 at x 150, so the stroke's centre lies exactly on row 200 there.
    EXPECT_EQ(alpha_at(mask, 600, 150, 200), 255);
    // Paper, lit or in shadow, and the shadow's edge are clear.
    for (const std::size_t x : {20, 100, 400, 449, 450, 451, 500, 590})
        for (const std::size_t y : {10, 100, 200, 390})
            EXPECT_EQ(alpha_at(mask, 600, x, y), 0) << x << "," << y;

    const auto frame = find_signature_frame(shot);
    ASSERT_TRUE(frame);
    EXPECT_LE(frame->x, 150u);
    EXPECT_GE(frame->x + frame->width, 351u);
    EXPECT_LE(frame->y, 188u);
    EXPECT_GE(frame->y + frame->height, 213u);
    EXPECT_LT(frame->x + frame->width, 450u) << "the shadow edge is not ink";

    const auto image = scan_signature_from_image(shot, *frame, 50, 900);
    ASSERT_TRUE(image) << signature_scan_error_text(image.error());
    // The ink spans 201 columns and gets 8 clear pixels on either side. The frame is narrower than
    // the working size of 900, and crops are not enlarged, so working pixels equal photo pixels.
    EXPECT_NEAR(static_cast<double>(image->width), 201 + 16, 4);
    // The ink colour is the strokes' own.
    std::size_t clear = 0, solid = 0;
    // Starts at 3 and steps by 4 to visit the alpha bytes; i - 3 is the red byte of the same
    // pixel. Checking the first solid pixel is enough because the whole cut-out has one colour.
    for (std::size_t i = 3; i < image->rgba->size(); i += 4) {
        clear += (*image->rgba)[i] == 0;
        if ((*image->rgba)[i] == 255 && solid++ == 0) {
            EXPECT_NEAR((*image->rgba)[i - 3], 40, 6);
        }
    }
    EXPECT_GT(solid, 100u);
    // There are size / 4 pixels, so size / 8 means more than half of them.
    EXPECT_GT(clear, image->rgba->size() / 8) << "the paper between the strokes is transparent";
}

TEST(SignatureCapture, FramesAroundPlainPaperFindNothing) {
    const RgbPicture blank = photo(600, 400, {});
    EXPECT_FALSE(find_signature_frame(blank));
    EXPECT_EQ(scan_signature_from_image(blank, {0, 0, 600, 400}, 50, 900).error().kind,
              ScanKind::NotFound);
    const RgbPicture signed_sheet = photo(600, 400, {200});
    // This frame covers x 400 to 549, while the strokes end at 350: ink elsewhere in the photo
    // must not count.
    EXPECT_EQ(scan_signature_from_image(signed_sheet, {400, 20, 150, 100}, 50, 900).error().kind,
              ScanKind::NotFound);
    EXPECT_EQ(signature_scan_error_text(SignatureScanError{ScanKind::NotFound, {}, {}}),
              "No signature was found in the frame. Move the frame over the signature or raise "
              "the ink sensitivity.");
}

// A second line within one main height joins the frame; writing that
// touches the photo's edge does not count.
TEST(SignatureCapture, TheSuggestedFrameTakesASecondLineAndLeavesTheEdge) {
    const auto two = find_signature_frame(photo(600, 400, {160, 200}));
    ASSERT_TRUE(two);
    EXPECT_LE(two->y, 148u);
    EXPECT_GE(two->y + two->height, 213u);
    RgbPicture edge = photo(600, 400, {200});
    // Draws a dark stripe four pixels wide down the left edge. Thickened by 18 pixels it ends near
    // x 21, well short of the thickened strokes that start near 132, so the two stay separate
    // groups and only the stripe is discarded.
    for (std::uint32_t y = 0; y < 400; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c) edge.rgb[(std::size_t{y} * 600 + x) * 3 + c] = 30;
    const auto frame = find_signature_frame(edge);
    ASSERT_TRUE(frame);
    EXPECT_GT(frame->x, 100u);
}

TEST(SignatureCapture, SensitivityAndSizesAreClamped) {
    const std::vector<std::uint8_t> gray = photo_to_gray(photo(600, 400, {200}));
    EXPECT_EQ(extract_signature_mask(gray, 600, 400, {std::nullopt, true, 100}).alpha,
              extract_signature_mask(gray, 600, 400, {std::nullopt, true, 250}).alpha);
    // One row fewer than the data holds: the sizes disagree, so nothing is found, yet the alpha
    // keeps one entry per gray value.
    EXPECT_FALSE(extract_signature_mask(gray, 600, 399, {}).found);
    EXPECT_EQ(extract_signature_mask(gray, 600, 399, {}).alpha.size(), gray.size());

    // In turn: an empty frame grows to one pixel, an overhanging one slides inward, and an
    // oversized one shrinks to the picture.
    EXPECT_EQ(clamp_signature_frame({10, 10, 0, 0}, 100, 50), (FrameRect{10, 10, 1, 1}));
    EXPECT_EQ(clamp_signature_frame({90, 40, 30, 30}, 100, 50), (FrameRect{70, 20, 30, 30}));
    EXPECT_EQ(clamp_signature_frame({5, 5, 500, 500}, 100, 50), (FrameRect{0, 0, 100, 50}));

    const RgbPicture shot = photo(600, 400, {200});
    // At 16 pixels the 300 x 100 frame shrinks to 16 x 5, where the ink may or may not survive.
    // The test therefore asks only that both sizes end the same way.
    const auto small = scan_signature_from_image(shot, {100, 150, 300, 100}, 50, 10);
    const auto large = scan_signature_from_image(shot, {100, 150, 300, 100}, 50, 16);
    // 10 counts as 16.
    ASSERT_EQ(small.has_value(), large.has_value());
    if (small) {
        EXPECT_EQ(*small->png, *large->png);
    } else {
        EXPECT_EQ(small.error().kind, large.error().kind);
    }
    const RgbPicture fitted = crop_and_fit_photo(shot, {0, 0, 600, 400}, 300);
    EXPECT_EQ(fitted.width, 300u);
    EXPECT_EQ(fitted.height, 200u);
}

TEST(SignatureCapture, SpecksAreDroppedByTheirStrongPixels) {
    // A 100 x 100 sheet with one dark 2 x 2 speck (4 strong pixels) and one
    // 3 x 3 blot (9): with drop specks only the blot stays.
    std::vector<std::uint8_t> gray(100 * 100, 230);
    for (int y = 20; y < 22; ++y)
        for (int x = 20; x < 22; ++x) gray[y * 100 + x] = 20;
    for (int y = 60; y < 63; ++y)
        for (int x = 60; x < 63; ++x) gray[y * 100 + x] = 20;
    // At this size the contrast is not smoothed, so each dark pixel reaches about 233 against a
    // threshold of 56 and counts as strong. The minimum is 6 with speck dropping, which 4 misses
    // and 9 meets; without it, 1 is enough.
    const SignatureMask kept = extract_signature_mask(gray, 100, 100, {std::nullopt, false, 50});
    EXPECT_GT(alpha_at(kept, 100, 20, 20), 0);
    const SignatureMask dropped = extract_signature_mask(gray, 100, 100, {std::nullopt, true, 50});
    EXPECT_EQ(alpha_at(dropped, 100, 20, 20), 0);
    EXPECT_GT(alpha_at(dropped, 100, 61, 61), 0);
    // The box starts at the blot, so a dropped speck does not widen it either.
    EXPECT_EQ(dropped.x, 60u);
    // At 1000 x 1000 pixels a region needs 20 strong pixels. The contrast
    // is smoothed over 3 x 3 there, which leaves a 3 x 3 blot of light ink 5
    // strong pixels (its corners too faint) and a 6 x 6 one 32: the first
    // goes, the second stays.
    std::vector<std::uint8_t> big(1000 * 1000, 230);
    for (int y = 100; y < 103; ++y)
        for (int x = 100; x < 103; ++x) big[y * 1000 + x] = 150;
    for (int y = 500; y < 506; ++y)
        for (int x = 500; x < 506; ++x) big[y * 1000 + x] = 150;
    // Gray 150 on 230 has a contrast of about 88.7. After smoothing, a blot's side pixels keep 6/9
    // of it, about 59, and its corners 4/9, about 39, against a threshold of 56.
    const SignatureMask many = extract_signature_mask(big, 1000, 1000, {std::nullopt, true, 50});
    EXPECT_EQ(alpha_at(many, 1000, 101, 101), 0);
    EXPECT_GT(alpha_at(many, 1000, 502, 502), 0);
}

// Ink over a whole 4096 x 2048 photo: the picture cut out is scaled down to
// 4,194,304 pixels.
TEST(SignatureCapture, TheCutOutPictureKeepsThePixelLimit) {
    RgbPicture grid{4096, 2048, cos::Bytes(std::size_t{4096} * 2048 * 3, 220)};
    for (std::uint32_t y = 40; y < 2008; ++y) {
        for (std::uint32_t x = 40; x < 4056; ++x) {
            if (x % 64 > 3 && y % 64 > 3) continue;
            for (int c = 0; c < 3; ++c) grid.rgb[(std::size_t{y} * 4096 + x) * 3 + c] = 30;
        }
    }
    const auto image = scan_signature_from_image(grid, {0, 0, 4096, 2048}, 50, 4096);
    ASSERT_TRUE(image) << signature_scan_error_text(image.error());
    EXPECT_LE(image->width, 4096u);
    EXPECT_LE(std::uint64_t{image->width} * image->height, 4'194'304u);
    // The lower bound shows that the picture shrinks only as far as the limit demands.
    EXPECT_GT(std::uint64_t{image->width} * image->height, 4'000'000u);
    EXPECT_NEAR(static_cast<double>(image->width) / image->height, 2.0, 0.05);
}

TEST(SignatureCapture, QuarterTurnsGoBackAndForth) {
    RgbPicture p{3, 2, {}};
    // Bytes count up from 0, so the pixel at (2, 0) holds 6, 7 and 8 and can be recognised after
    // the turn.
    for (int i = 0; i < 18; ++i) p.rgb.push_back(static_cast<std::uint8_t>(i));
    auto slot = std::make_shared<const RgbPicture>(p);
    const auto original = slot;
    const FrameRect frame{1, 0, 2, 1};
    const FrameRect ccw = rotate_image_quarter(slot, true, frame);
    EXPECT_EQ(slot->width, 2u);
    EXPECT_EQ(slot->height, 3u);
    // (x, y) moves to (y, W − 1 − x): the pixel at (2, 0) is now at (0, 0).
    EXPECT_EQ(slot->rgb[0], 6);
    // The frame's right edge is 1 + 2 = 3, the full width, so its new top is 3 - 3 = 0, and its
    // width and height change places.
    EXPECT_EQ(ccw, (FrameRect{0, 0, 1, 2}));
    const FrameRect back = rotate_image_quarter(slot, false, ccw);
    EXPECT_EQ(slot->rgb, original->rgb);
    EXPECT_EQ(back, frame);
    EXPECT_EQ(original->width, 3u) << "the old photo is unchanged";
    // Sums past 32 bits saturate.
    EXPECT_EQ(rotate_image_quarter(slot, true, {UINT32_MAX, 0, 5, 1}).y, 0u);
}

TEST(SignatureCapture, RunningExtremeMatchesTheSquareAtEveryRadius) {
    // A fixed seed gives the same values on every run.
    std::mt19937 random(3);
    for (const std::size_t radius : {1u, 2u, 5u, 17u}) {
        std::vector<std::uint8_t> line(50);
        for (std::uint8_t& v : line) v = static_cast<std::uint8_t>(random());
        for (const bool maximum : {true, false}) {
            const std::vector<std::uint8_t> fast = running_extreme(line, radius, maximum);
            for (std::size_t i = 0; i < line.size(); ++i) {
                std::uint8_t want = line[i];
                // The reference scans each window directly and cuts it at the ends, which also
                // proves that repeating the end values does no harm. Radius 17 makes a window of
                // 35 in a line of 50, so many windows are cut.
                for (std::size_t j = i > radius ? i - radius : 0;
                     j <= std::min(line.size() - 1, i + radius); ++j)
                    want = maximum ? std::max(want, line[j]) : std::min(want, line[j]);
                ASSERT_EQ(fast[i], want) << radius << " " << i;
            }
        }
    }
}

TEST(SignatureCapture, LabellingFloodsLargeRegionsWithoutRecursion) {
    // Four million connected pixels would need a very deep call stack if the fill recursed. The
    // single hole does not split the region.
    std::vector<std::uint8_t> bits(2000 * 2000, 1);
    bits[5] = 0;
    EXPECT_EQ(label_components(bits, 2000, 2000).count, 1u);
    // Diagonal neighbours join; regions are numbered in row order.
    const std::vector<std::uint8_t> small = {0, 0, 1,  //
                                             1, 0, 0,  //
                                             0, 1, 0};
    // The pixel at the top right stands alone and is met first, so it is region 1. The other two
    // touch only at a corner and share label 2.
    const ComponentLabels labels = label_components(small, 3, 3);
    EXPECT_EQ(labels.count, 2u);
    EXPECT_EQ(labels.labels, (std::vector<std::uint32_t>{0, 0, 1, 2, 0, 0, 0, 2, 0}));
}

TEST(SignatureCapture, PhotosOutsideTheLimitsAreRefused) {
    // One byte more than 4 MiB, so the size check refuses it before its content matters.
    cos::Bytes big(4'194'305, 0xFF);
    EXPECT_EQ(signature_image_from_bytes(big).error().kind, ScanKind::TooLarge);
    EXPECT_EQ(signature_image_from_bytes(cos::Bytes{'G', 'I', 'F', '8'}).error().kind,
              ScanKind::UnsupportedType);
    const cos::Bytes jpeg =
        filters::encode_jpeg_samples(cos::Bytes(40 * 30 * 3, 128), 3, 40, 30, 90).value();
    const auto loaded = signature_image_from_bytes(jpeg);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 40u);
    // Three bytes per pixel confirm that the decoder's alpha channel has been removed.
    EXPECT_EQ(loaded->rgb.size(), std::size_t{40} * 30 * 3);
}

}  // namespace
}  // namespace ts::engine

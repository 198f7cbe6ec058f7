/*
 * Builds small synthetic RGB pictures in memory and checks what the cleaning functions make of
 * them. The helpers fill a page, paint single pixels and read one sample back, all with the same
 * row-major index, so a test can name a pixel by its coordinates. Expected values come from the
 * picture's construction or from a second formula in the test, not from stored images. Successful
 * results are unwrapped with ASSERT_TRUE before their samples are read.
 */
#include "engine/camera_clean.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ts::engine {
namespace {

// Widening the width first makes the whole product a size_t, so it is not computed in 32 bits.
std::vector<std::uint8_t> filled(std::uint32_t w, std::uint32_t h, std::uint8_t value) {
    return std::vector<std::uint8_t>(std::size_t{w} * h * 3, value);
}

// Sets all three channels of one pixel. Nothing checks the coordinates, so x must stay below w and
// y below the height.
void paint(std::vector<std::uint8_t>& rgb, std::uint32_t w, std::uint32_t x, std::uint32_t y,
           std::uint8_t value) {
    std::fill_n(rgb.data() + (std::size_t{y} * w + x) * 3, 3, value);
}

// Reads only the first sample of a pixel, which is enough where the three channels are equal. Pass
// 1 as per_pixel for grey results, otherwise the index runs three times too far.
std::uint8_t at(const std::vector<std::uint8_t>& samples, std::uint32_t w, std::uint32_t x,
                std::uint32_t y, std::size_t per_pixel = 3) {
    return samples[(std::size_t{y} * w + x) * per_pixel];
}

// A warm-tinted photograph with a gradient of light and a few strokes.
std::vector<std::uint8_t> tinted_photo(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> rgb(std::size_t{w} * h * 3);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            // The light falls from 200 at the top-left to just above 140 at the far corner, so
            // subtracting 30 for blue cannot wrap below zero.
            const auto light = static_cast<std::uint8_t>(200 - (x + y) * 60 / (w + h));
            std::uint8_t* p = rgb.data() + (std::size_t{y} * w + x) * 3;
            p[0] = light, p[1] = static_cast<std::uint8_t>(light - 10),
            p[2] = static_cast<std::uint8_t>(light - 30);
            // Strokes fill two rows out of every nine, starting at row 0, and leave a margin at
            // both ends. Row 9 is therefore ink and row 3 is paper.
            if (y % 9 < 2 && x > 5 && x + 5 < w) p[0] = p[1] = p[2] = 30;
        }
    }
    return rgb;
}

TEST(CleanCameraPhoto, StrengthZeroKeepsThePictureAndGreyIsItsIntegerLuma) {
    const std::uint32_t w = 40, h = 30;
    const std::vector<std::uint8_t> photo = tinted_photo(w, h);
    const auto colour = clean_straightened_page(photo, w, h, CleanupMode::Colour, 0);
    ASSERT_TRUE(colour);
    EXPECT_FALSE(colour->grey);
    EXPECT_EQ(colour->samples, photo);
    const auto grey = clean_straightened_page(photo, w, h, CleanupMode::Greyscale, 0);
    ASSERT_TRUE(grey);
    ASSERT_TRUE(grey->grey);
    ASSERT_EQ(grey->samples.size(), std::size_t{w} * h);
    for (std::size_t i = 0; i < grey->samples.size(); ++i) {
        const std::uint8_t* p = photo.data() + i * 3;
        // The division truncates: a pixel of 200, 190, 170 gives 190710 / 1000 = 190. A version
        // that rounds would fail here.
        ASSERT_EQ(grey->samples[i], (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000) << i;
    }
    // A strength of 90 must make no difference in this mode.
    const auto original = clean_straightened_page(photo, w, h, CleanupMode::Original, 90);
    ASSERT_TRUE(original);
    EXPECT_EQ(original->samples, photo);
}

TEST(CleanCameraPhoto, GreyPaperBecomesWhiteAndTheInkStays) {
    const std::uint32_t w = 64, h = 48;
    auto grey_paper = filled(w, h, 128);
    // An evenly grey page has nothing darker than its own paper, so all of it has to come out
    // white.
    const auto cleaned = clean_camera_photo(grey_paper, w, h, 50);
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(*cleaned, filled(w, h, 255));

    auto photo = tinted_photo(w, h);
    const auto strong = clean_camera_photo(photo, w, h, 80);
    ASSERT_TRUE(strong);
    EXPECT_EQ(at(*strong, w, 30, 3), 255) << "the paper between strokes";
    EXPECT_EQ(at(*strong, w, 30, 9), 0) << "a stroke";
}

TEST(CleanCameraPhoto, StrengthsAboveAHundredActAsAHundred) {
    const std::uint32_t w = 50, h = 40;
    const auto photo = tinted_photo(w, h);
    EXPECT_EQ(clean_camera_photo(photo, w, h, 100), clean_camera_photo(photo, w, h, 255));
    // Without this check, a cleaner that ignored the strength altogether would pass the line
    // above.
    EXPECT_NE(clean_camera_photo(photo, w, h, 100), clean_camera_photo(photo, w, h, 70));
}

TEST(CleanCameraPhoto, OnlyStrengthsFromSixtyRemoveSpecks) {
    const std::uint32_t w = 48, h = 48;
    auto speck = filled(w, h, 255);
    paint(speck, w, 20, 20, 0);
    const struct {
        CleanupMode mode;
        std::uint8_t strength;
        int value;
    } cases[] = {
        {CleanupMode::Colour, 59, 0},         {CleanupMode::Colour, 60, 255},
        {CleanupMode::Greyscale, 59, 0},      {CleanupMode::Greyscale, 60, 255},
        {CleanupMode::BlackAndWhite, 0, 255},
    };
    for (const auto& c : cases) {
        const auto cleaned = clean_straightened_page(speck, w, h, c.mode, c.strength);
        ASSERT_TRUE(cleaned);
        // Grey results hold one sample a pixel and colour results three, so the stride follows the
        // result, not the requested mode.
        EXPECT_EQ(at(cleaned->samples, w, 20, 20, cleaned->grey ? 1 : 3), c.value)
            << static_cast<int>(c.mode) << " at " << static_cast<int>(c.strength);
    }
}

TEST(CleanCameraPhoto, BlackAndWhiteThresholdRisesWithTheStrength) {
    // A mid-grey block on white paper cleans to about 0.57; the threshold
    // runs from 0.45 at strength 0 to 0.85 at 100.
    const std::uint32_t w = 64, h = 64;
    auto page = filled(w, h, 255);
    // A block of 3 by 3 gives its centre dark neighbours, so a white result at strength 0 comes
    // from the threshold and not from the speck removal this mode also does at 0.
    for (std::uint32_t y = 30; y < 33; ++y)
        for (std::uint32_t x = 30; x < 33; ++x) paint(page, w, x, y, 153);
    // At strength 0 the block's 0.57 lies above 0.45 and turns white; at 100 it lies below 0.85
    // and turns black.
    for (const auto& [strength, value] : {std::pair{0, 255}, std::pair{100, 0}}) {
        const auto bw = clean_straightened_page(page, w, h, CleanupMode::BlackAndWhite,
                                                static_cast<std::uint8_t>(strength));
        ASSERT_TRUE(bw);
        ASSERT_TRUE(bw->grey);
        EXPECT_EQ(at(bw->samples, w, 31, 31, 1), value) << strength;
        for (const std::uint8_t s : bw->samples) ASSERT_TRUE(s == 0 || s == 255);
    }
}

TEST(RemoveSpecks, ALoneDarkPixelGoesAndAPairStays) {
    const std::uint32_t w = 8, h = 6;
    auto rgb = filled(w, h, 255);
    paint(rgb, w, 1, 1, 0);                            // alone
    paint(rgb, w, 5, 3, 20), paint(rgb, w, 6, 4, 20);  // a pair, touching at a corner
    paint(rgb, w, 0, 5, 10), paint(rgb, w, 1, 5, 10), paint(rgb, w, 1, 4, 10);  // three
    // Works in place. The pair shows that touching at a corner counts as touching, and the group
    // of three lies against the picture's border, where some neighbours do not exist.
    remove_specks(rgb, w, h);
    EXPECT_EQ(at(rgb, w, 1, 1), 255);
    EXPECT_EQ(at(rgb, w, 5, 3), 20);
    EXPECT_EQ(at(rgb, w, 6, 4), 20);
    EXPECT_EQ(at(rgb, w, 0, 5), 10);
    EXPECT_EQ(at(rgb, w, 1, 4), 10);
}

TEST(CleanStraightenedPage, EveryModeRefusesSamplesOfTheWrongSize) {
    const auto rgb = filled(10, 10, 200);
    for (const CleanupMode mode : {CleanupMode::Original, CleanupMode::Colour,
                                   CleanupMode::Greyscale, CleanupMode::BlackAndWhite}) {
        // A 10 by 10 picture needs 300 bytes, so 299 is one short. Original must refuse it as
        // well, although it otherwise hands the samples back unchanged.
        EXPECT_FALSE(clean_straightened_page(std::span(rgb).first(299), 10, 10, mode, 50));
        EXPECT_FALSE(clean_straightened_page(rgb, 0, 10, mode, 50));
    }
    EXPECT_FALSE(clean_camera_photo(std::span(rgb).first(299), 10, 10, 50));
}

}  // namespace
}  // namespace ts::engine

// The optimizer's settings: which preset they read as, what applying a
// preset writes and keeps, and settings that hold values the dialog never
// makes (not a number, qualities out of range).
#include "ui/optimize_ui/optimize_settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ui/optimize_ui/optimizer_rows.hpp"

namespace ts::ui {
namespace {

using optimize::ImageCompression;
using optimize::OptimizePreset;

// Each case applies its change to fresh defaults and compares the preset read back. One differing
// field in one image class, or one flipped flag, is enough for Custom.
TEST(OptimizeSettings, ThePresetTheSettingsReadAs) {
    // NaN compares unequal even to itself, so a field holding it cannot equal a preset's number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(optimize::OptimizeSettings&)> change;
        OptimizePreset shown;
    } cases[] = {
        {"defaults", [](auto&) {}, OptimizePreset::Standard},
        {"colour quality High", [](auto& s) { s.color_images.quality = 80; },
         OptimizePreset::Custom},
        {"grayscale quality 80 only", [](auto& s) { s.gray_images.quality = 80; },
         OptimizePreset::Custom},
        {"mobile numbers in both",
         [](auto& s) {
             // Compression and downsampling keep their defaults here, so these three numbers in
             // both classes are all that turns Standard into Mobile.
             for (auto* images : {&s.color_images, &s.gray_images}) {
                 images->target_ppi = 96;
                 images->above_ppi = 144;
                 images->quality = 80;
             }
         },
         OptimizePreset::Mobile},
        {"ZIP in one class", [](auto& s) { s.gray_images.compression = ImageCompression::Zip; },
         OptimizePreset::Custom},
        {"retain existing",
         [](auto& s) { s.color_images.compression = ImageCompression::RetainExisting; },
         OptimizePreset::Custom},
        {"downsampling off", [](auto& s) { s.color_images.downsample = false; },
         OptimizePreset::Custom},
        {"document tags discarded", [](auto& s) { s.discard_document_tags = true; },
         OptimizePreset::Custom},
        {"print settings discarded", [](auto& s) { s.discard_print_settings = true; },
         OptimizePreset::Custom},
        {"no fragment merging", [](auto& s) { s.merge_image_fragments = false; },
         OptimizePreset::Custom},
        {"threshold not a number", [nan](auto& s) { s.color_images.above_ppi = nan; },
         OptimizePreset::Custom},
        {"target not a number", [nan](auto& s) { s.gray_images.target_ppi = nan; },
         OptimizePreset::Custom},
        {"quality 0", [](auto& s) { s.color_images.quality = 0; }, OptimizePreset::Custom},
        {"quality 255", [](auto& s) { s.color_images.quality = 255; }, OptimizePreset::Custom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        optimize::OptimizeSettings settings;
        c.change(settings);
        EXPECT_EQ(optimize::matching_optimize_preset(settings), c.shown);
    }
}

TEST(OptimizeSettings, APresetOverwritesImagesAndOptionsAndKeepsTheDiscardList) {
    OptimizeSettings settings;
    // The list sits beside options, and the call below receives options alone, so it cannot reach
    // these kinds.
    settings.discard = {6, 2};
    settings.options.discard_document_tags = true;
    settings.options.color_images.compression = ImageCompression::Zip;
    // A NaN left in place would fail the equality checks below, so passing them shows the field
    // was overwritten.
    settings.options.gray_images.above_ppi = std::numeric_limits<double>::quiet_NaN();
    settings.options.gray_images.quality = 3;

    apply_optimize_preset(settings.options, OptimizePreset::Mobile);
    EXPECT_EQ(optimize::matching_optimize_preset(settings.options), OptimizePreset::Mobile);
    // Both classes must end up alike, although colour started as ZIP and grayscale with quality 3.
    for (const auto* images : {&settings.options.color_images, &settings.options.gray_images}) {
        EXPECT_EQ(images->target_ppi, 96);
        EXPECT_EQ(images->above_ppi, 144);
        EXPECT_EQ(images->quality, 80);
        EXPECT_EQ(images->compression, ImageCompression::Jpeg);
        EXPECT_TRUE(images->downsample);
    }
    EXPECT_FALSE(settings.options.discard_document_tags);
    EXPECT_EQ(settings.discard, (std::vector<std::uint8_t>{6, 2}));

    apply_optimize_preset(settings.options, OptimizePreset::Standard);
    // Comparing the whole struct also catches a Mobile value that Standard failed to put back.
    EXPECT_EQ(settings.options, optimize::OptimizeSettings{});
    // Custom names no values: nothing changes.
    settings.options.color_images.quality = 95;
    // The copy is taken right before the call, so a field given a new value by Custom would break
    // the comparison.
    const optimize::OptimizeSettings custom = settings.options;
    apply_optimize_preset(settings.options, OptimizePreset::Custom);
    EXPECT_EQ(settings.options, custom);
}

// The function changes the struct in place. A threshold of 100 under a target of 150 becomes 150,
// while 225 over 150 stays. NaN fails every ordering comparison, yet it must end at the target
// too, here 96.
TEST(OptimizeSettings, TheThresholdIsRaisedToTheTarget) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double target, above, kept;
    } cases[] = {{150, 100, 150}, {150, 225, 225}, {300, 225, 300}, {150, 150, 150}, {96, nan, 96}};
    for (const auto& c : cases) {
        optimize::ImageOptions images;
        images.target_ppi = c.target;
        images.above_ppi = c.above;
        keep_threshold_at_target(images);
        EXPECT_EQ(images.above_ppi, c.kept) << c.target << " " << c.above;
    }
}

// With Medium at 60 and High at 80, a quality of 70 is equally far from both and takes the lower
// word, while 71 is already High. Values beyond the ends still get a word: 0 reads as Minimum and
// 255 as Maximum.
TEST(OptimizeSettings, AQualityReadsAsTheNearestWordAndTheLowerOnATie) {
    const struct {
        std::uint8_t quality;
        const char* word;
    } cases[] = {{0, "Minimum"}, {25, "Minimum"}, {35, "Minimum"},  {36, "Low"},
                 {52, "Low"},    {53, "Medium"},  {70, "Medium"},   {71, "High"},
                 {87, "High"},   {88, "Maximum"}, {100, "Maximum"}, {255, "Maximum"}};
    // The unary plus promotes the 8-bit quality to int, so a failure prints a number and not a
    // character.
    for (const auto& c : cases) EXPECT_EQ(nearest_quality_word(c.quality), c.word) << +c.quality;
}

}  // namespace
}  // namespace ts::ui

/*
 * Pins the default settings, the preset rows, the dialog labels and the error texts to exact
 * values, so that changing any of them must be deliberate. Preset recognition is tested by
 * altering default settings one way at a time and asking which preset they still represent.
 */
#include "optimize/settings.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "optimize/optimize_error.hpp"

namespace ts::optimize {
namespace {

TEST(OptimizeSettingsDefaults, AreTheStandardDialogState) {
    const OptimizeSettings s{};
    // Written out as literals instead of taken from the preset, so the defaults and the Standard
    // row are each compared with independent numbers.
    const ImageOptions standard{150, 225, ImageCompression::Jpeg, 60, true};
    EXPECT_EQ(s.color_images, standard);
    EXPECT_EQ(s.gray_images, standard);
    EXPECT_EQ(optimize_preset_options(OptimizePreset::Standard), standard);
    EXPECT_EQ(optimize_preset_options(OptimizePreset::Mobile),
              (ImageOptions{96, 144, ImageCompression::Jpeg, 80, true}));
    EXPECT_FALSE(optimize_preset_options(OptimizePreset::Custom).has_value());
    EXPECT_TRUE(s.merge_image_fragments && s.discard_thumbnails && s.discard_alternate_images &&
                s.encode_with_flate && s.remove_invalid_links &&
                s.remove_unreferenced_destinations);
    EXPECT_FALSE(s.discard_document_tags || s.discard_print_settings);
}

TEST(OptimizeSettingsLabels, AreTheDialogTexts) {
    EXPECT_EQ(image_compression_label(ImageCompression::Jpeg), "JPEG");
    EXPECT_EQ(image_compression_label(ImageCompression::Zip), "ZIP");
    EXPECT_EQ(image_compression_label(ImageCompression::RetainExisting), "Retain existing");
    EXPECT_EQ(optimize_preset_label(OptimizePreset::Standard), "Standard");
    EXPECT_EQ(optimize_preset_label(OptimizePreset::Mobile), "Mobile");
    EXPECT_EQ(optimize_preset_label(OptimizePreset::Custom), "Custom");
    // Joining the table into one string checks words, qualities, order and count in a single
    // comparison.
    std::string joined;
    for (const QualityWord& w : quality_words) {
        joined += std::string(w.word) + "=" + std::to_string(w.quality) + " ";
    }
    EXPECT_EQ(joined, "Minimum=25 Low=45 Medium=60 High=80 Maximum=95 ");
}

// Only the two image rows change. The other flags keep their defaults, which recognition as Mobile
// requires.
OptimizeSettings mobile() {
    OptimizeSettings s;
    s.color_images = s.gray_images = *optimize_preset_options(OptimizePreset::Mobile);
    return s;
}

TEST(MatchingOptimizePreset, NamesThePresetTheSettingsEqual) {
    // Each case edits settings that start at their defaults, so its function states only the
    // difference under test.
    struct Case {
        std::string name;
        std::function<void(OptimizeSettings&)> change;
        OptimizePreset expected;
    };
    // Apart from the first two cases, each departs from a preset in one respect. Grey quality 80
    // keeps Standard's resolutions but borrows Mobile's quality, and so equals neither row. The
    // target of 150.0000001 shows that no tolerance is applied. With mixed rows each image kind
    // matches a preset, but not the same one.
    const std::vector<Case> cases = {
        {"defaults", [](OptimizeSettings&) {}, OptimizePreset::Standard},
        {"mobile", [](OptimizeSettings& s) { s = mobile(); }, OptimizePreset::Mobile},
        {"grey quality 80", [](OptimizeSettings& s) { s.gray_images.quality = 80; },
         OptimizePreset::Custom},
        {"mobile with tags discarded",
         [](OptimizeSettings& s) {
             s = mobile();
             s.discard_document_tags = true;
         },
         OptimizePreset::Custom},
        {"no fragment merging", [](OptimizeSettings& s) { s.merge_image_fragments = false; },
         OptimizePreset::Custom},
        {"print settings discarded", [](OptimizeSettings& s) { s.discard_print_settings = true; },
         OptimizePreset::Custom},
        {"destinations kept",
         [](OptimizeSettings& s) { s.remove_unreferenced_destinations = false; },
         OptimizePreset::Custom},
        {"colour not downsampled", [](OptimizeSettings& s) { s.color_images.downsample = false; },
         OptimizePreset::Custom},
        {"grey as ZIP",
         [](OptimizeSettings& s) { s.gray_images.compression = ImageCompression::Zip; },
         OptimizePreset::Custom},
        {"colour target a hair off",
         [](OptimizeSettings& s) { s.color_images.target_ppi = 150.0000001; },
         OptimizePreset::Custom},
        {"mixed rows",
         [](OptimizeSettings& s) {
             s.gray_images = *optimize_preset_options(OptimizePreset::Mobile);
         },
         OptimizePreset::Custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so changes do not add up.
        OptimizeSettings s;
        c.change(s);
        EXPECT_EQ(matching_optimize_preset(s), c.expected);
    }
}

TEST(OptimizeErrorText, GivesEachVariantsText) {
    // Fixes the position of each alternative, so reordering them fails here even when the texts
    // stay right.
    EXPECT_EQ(OptimizeError(OptimizeError::NoPageTree{}).index(), 0u);
    EXPECT_EQ(OptimizeError(cos::PdfError::not_dictionary({7, 0})).index(), 1u);
    EXPECT_EQ(OptimizeError(OptimizeError::Cancelled{}).index(), 2u);
    EXPECT_EQ(optimize_error_text(OptimizeError::NoPageTree{}), "the document has no page tree");
    EXPECT_EQ(optimize_error_text(OptimizeError::Cancelled{}), "the optimization was cancelled");
    // A PDF error keeps its own text, with nothing added around it.
    EXPECT_EQ(optimize_error_text(cos::PdfError::not_dictionary({7, 0})),
              cos::pdf_error_text(cos::PdfError::not_dictionary({7, 0})));
}

}  // namespace
}  // namespace ts::optimize

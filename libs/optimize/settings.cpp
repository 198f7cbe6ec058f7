/*
 * Maps presets to image options and labels, and works back from a full set of settings to the
 * preset it represents. The two constant rows serve both directions, so a changed row affects what
 * a preset applies and what is recognised as that preset.
 */
#include "optimize/settings.hpp"

namespace ts::optimize {
namespace {

// These values equal the member defaults of ImageOptions. If the two drift apart, default settings
// no longer match Standard.
constexpr ImageOptions standard_row{150, 225, ImageCompression::Jpeg, 60, true};
constexpr ImageOptions mobile_row{96, 144, ImageCompression::Jpeg, 80, true};

// Compares the doubles exactly, so 150.0000001 does not match 150. Compression and downsampling
// are left to the caller, which checks them first.
bool has_resolutions_and_quality(const ImageOptions& options, const ImageOptions& row) {
    return options.target_ppi == row.target_ppi && options.above_ppi == row.above_ppi &&
           options.quality == row.quality;
}

}  // namespace

std::string_view image_compression_label(ImageCompression compression) {
    switch (compression) {
        case ImageCompression::Jpeg:
            return "JPEG";
        case ImageCompression::Zip:
            return "ZIP";
        case ImageCompression::RetainExisting:
            return "Retain existing";
    }
    // Reached only by a value outside the enumerators, such as 3 cast from a byte.
    return "Retain existing";
}

std::string_view optimize_preset_label(OptimizePreset preset) {
    switch (preset) {
        case OptimizePreset::Standard:
            return "Standard";
        case OptimizePreset::Mobile:
            return "Mobile";
        case OptimizePreset::Custom:
            return "Custom";
    }
    return "Custom";
}

std::optional<ImageOptions> optimize_preset_options(OptimizePreset preset) {
    switch (preset) {
        case OptimizePreset::Standard:
            return standard_row;
        case OptimizePreset::Mobile:
            return mobile_row;
        case OptimizePreset::Custom:
            return std::nullopt;
    }
    return std::nullopt;
}

OptimizePreset matching_optimize_preset(const OptimizeSettings& settings) {
    const OptimizeSettings defaults{};
    // The flags are compared one by one, so a flag added to OptimizeSettings has to be added here
    // as well or it will not influence the preset.
    const bool flags_default =
        settings.merge_image_fragments == defaults.merge_image_fragments &&
        settings.discard_thumbnails == defaults.discard_thumbnails &&
        settings.discard_alternate_images == defaults.discard_alternate_images &&
        settings.discard_document_tags == defaults.discard_document_tags &&
        settings.discard_print_settings == defaults.discard_print_settings &&
        settings.encode_with_flate == defaults.encode_with_flate &&
        settings.remove_invalid_links == defaults.remove_invalid_links &&
        settings.remove_unreferenced_destinations == defaults.remove_unreferenced_destinations;
    const auto jpeg_downsampled = [](const ImageOptions& o) {
        return o.downsample && o.compression == ImageCompression::Jpeg;
    };
    if (!flags_default || !jpeg_downsampled(settings.color_images) ||
        !jpeg_downsampled(settings.gray_images)) {
        return OptimizePreset::Custom;
    }
    // Colour and grey must both match the same row; a Standard colour row with a Mobile grey row
    // falls through to Custom. The rows differ, so at most one can match and their order does not
    // matter.
    for (const auto& [preset, row] : {std::pair{OptimizePreset::Standard, standard_row},
                                      std::pair{OptimizePreset::Mobile, mobile_row}}) {
        if (has_resolutions_and_quality(settings.color_images, row) &&
            has_resolutions_and_quality(settings.gray_images, row)) {
            return preset;
        }
    }
    return OptimizePreset::Custom;
}

}  // namespace ts::optimize

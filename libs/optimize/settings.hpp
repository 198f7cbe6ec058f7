#pragma once
// The records that pass between the optimizer dialog, the engine and the
// optimizer: settings with their presets, the run's report and progress.
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace ts::optimize {

enum class ImageCompression : std::uint8_t { Jpeg = 0, Zip = 1, RetainExisting = 2 };

// The label the dialog shows for a compression choice.
std::string_view image_compression_label(ImageCompression compression);

struct ImageOptions {
    double target_ppi = 150;
    double above_ppi = 225;
    ImageCompression compression = ImageCompression::Jpeg;
    std::uint8_t quality = 60;  // the encoder reads 0 as 1 and above 100 as 100
    bool downsample = true;

    friend bool operator==(const ImageOptions&, const ImageOptions&) = default;
};

enum class OptimizePreset : std::uint8_t { Standard = 0, Mobile = 1, Custom = 2 };

// The dialog's label for a preset.
std::string_view optimize_preset_label(OptimizePreset preset);

// The image options row of a preset; Custom has none (choosing it changes nothing).
std::optional<ImageOptions> optimize_preset_options(OptimizePreset preset);

// The five quality words the dialog offers for JPEG, and their qualities.
struct QualityWord {
    std::string_view word;
    std::uint8_t quality;
};
inline constexpr QualityWord quality_words[] = {
    {"Minimum", 25}, {"Low", 45}, {"Medium", 60}, {"High", 80}, {"Maximum", 95},
};

struct OptimizeSettings {
    ImageOptions color_images{};
    ImageOptions gray_images{};
    bool merge_image_fragments = true;
    bool discard_thumbnails = true;
    bool discard_alternate_images = true;
    bool discard_document_tags = false;
    bool discard_print_settings = false;
    bool encode_with_flate = true;
    bool remove_invalid_links = true;
    bool remove_unreferenced_destinations = true;

    friend bool operator==(const OptimizeSettings&, const OptimizeSettings&) = default;
};

// The preset that the settings equal, for the dialog's "Settings" choice.
OptimizePreset matching_optimize_preset(const OptimizeSettings& settings);

struct OptimizeReport {
    std::uint64_t fragment_groups_merged = 0;
    std::uint64_t fragments_merged = 0;
    std::uint64_t images_examined = 0;
    std::uint64_t images_downsampled = 0;
    std::uint64_t images_recompressed = 0;
    std::uint64_t image_bytes_before = 0;
    std::uint64_t image_bytes_after = 0;
    std::uint64_t thumbnails_discarded = 0;
    std::uint64_t alternate_images_discarded = 0;
    std::uint64_t print_settings_discarded = 0;
    std::uint64_t streams_flate_encoded = 0;
    std::uint64_t links_removed = 0;
    std::uint64_t bookmarks_cleared = 0;
    std::uint64_t destinations_removed = 0;
    std::uint64_t xobjects_removed = 0;
    bool tags_discarded = false;

    friend bool operator==(const OptimizeReport&, const OptimizeReport&) = default;
};

struct ImagesProgress {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    friend bool operator==(const ImagesProgress&, const ImagesProgress&) = default;
};
struct MergingFragmentsProgress {
    friend bool operator==(const MergingFragmentsProgress&,
                           const MergingFragmentsProgress&) = default;
};
struct CleaningUpProgress {
    friend bool operator==(const CleaningUpProgress&, const CleaningUpProgress&) = default;
};
using OptimizeProgress = std::variant<ImagesProgress, MergingFragmentsProgress, CleaningUpProgress>;

}  // namespace ts::optimize

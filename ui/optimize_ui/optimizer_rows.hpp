#pragma once
// The rows of the PDF Optimizer dialog that carry its image decisions: the
// strip of its four pages, and for each image class the downsampling row
// and the compression row with its quality choice.
#include <cstdint>
#include <string_view>

#include "optimize/settings.hpp"

namespace ts::ui {

enum class OptimizerTab : std::uint8_t {
    Images = 0,
    DiscardObjects = 1,
    DiscardUserData = 2,
    CleanUp = 3
};

inline constexpr double kMinPpi = 9.0;
inline constexpr double kMaxPpi = 2400.0;

// "Images", "Discard Objects", "Discard User Data", "Clean Up" side by side.
void optimizer_tab_strip(OptimizerTab& tab);

// "Bicubic downsampling to" [target] "for images above" [threshold]; the
// fields are disabled while downsampling is off.
void downsampling_row(bool& downsample, double& target_ppi, double& above_ppi);
// The threshold is never below the target (a threshold that is not a
// number becomes the target too).
void keep_threshold_at_target(optimize::ImageOptions& images);

// "Compression" and its list; "Quality" and its list only for JPEG. `key`
// ("color", "gray") keeps the two classes' lists apart.
void compression_row(optimize::ImageOptions& images, std::string_view key);
void compression_choices(optimize::ImageOptions& images);
void jpeg_quality_choices(std::uint8_t& quality);

// The quality word nearest to the quality; the lower word on a tie.
std::string_view nearest_quality_word(std::uint8_t quality);

// One image class's section: its title, the two rows, 8 points of space.
void image_settings_group(std::string_view key, std::string_view title,
                          optimize::ImageOptions& images);

}  // namespace ts::ui

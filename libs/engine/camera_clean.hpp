#pragma once
// A straightened photograph of a sheet made to look scanned: the paper's
// uneven light divided out tile by tile and the levels stretched, in
// colour, grey or black and white.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ts::engine {

enum class CleanupMode : std::uint8_t {
    Original = 0,
    Colour = 1,
    Greyscale = 2,
    BlackAndWhite = 3
};

struct CleanedPicture {
    std::vector<std::uint8_t> samples;  // three a pixel, or one when grey
    bool grey = false;
};

// The paper colour of one tile, each channel 0..1.
struct TileBackground {
    float red = 1;
    float green = 1;
    float blue = 1;
};

// Strength 0..100 (more acts as 100); nothing when the samples do not
// match the size.
std::optional<CleanedPicture> clean_straightened_page(std::span<const std::uint8_t> rgb,
                                                      std::uint32_t width, std::uint32_t height,
                                                      CleanupMode mode, std::uint8_t strength);

// The paper whitened and the levels stretched; strengths from 60 also
// remove specks.
std::optional<std::vector<std::uint8_t>> clean_camera_photo(std::span<const std::uint8_t> rgb,
                                                            std::uint32_t width,
                                                            std::uint32_t height,
                                                            std::uint8_t strength);

// Dark pixels without a dark neighbour become white.
void remove_specks(std::span<std::uint8_t> rgb, std::uint32_t width, std::uint32_t height);

}  // namespace ts::engine

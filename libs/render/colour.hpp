#pragma once
#include <cstdint>

namespace ts::render {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One raster pixel, and a paint colour with its alpha. Aligned as a word, so
// that a raster is filled a pixel rather than a byte at a time.
struct alignas(4) Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
static_assert(sizeof(Rgba) == 4);

}  // namespace ts::render

#pragma once
// Baseline encoding of 8-bit grey, RGB or CMYK samples through libjpeg-turbo.
#include <cstdint>
#include <optional>
#include <span>

#include "filters/types.hpp"

namespace ts::filters {

// JPEG cannot describe a side longer than this.
inline constexpr std::uint32_t kMaxJpegSide = 65'535;

// The pixel density of the JFIF segment: units 0 (aspect ratio only),
// 1 (per inch) or 2 (per centimetre).
struct JpegDensity {
    std::uint8_t units = 0;
    std::uint16_t x = 1;
    std::uint16_t y = 1;
};

// `components` 1 is grey, 3 RGB (stored as YCbCr without chroma
// subsampling), 4 CMYK (stored as given, with Adobe's marker). `quality`
// 1 … 100 scales the standard tables the usual way.
// Nothing when a side is 0 or above kMaxJpegSide, the samples are short or
// the encoder fails.
std::optional<Bytes> encode_jpeg_samples(std::span<const std::uint8_t> samples,
                                         std::uint64_t components, std::uint32_t width,
                                         std::uint32_t height, int quality,
                                         JpegDensity density = {});

}  // namespace ts::filters

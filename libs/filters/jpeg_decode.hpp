#pragma once
// JPEG decoding to plain 8-bit grey, RGB or CMYK samples through
// libjpeg-turbo, bounded in memory.
#include <cstdint>
#include <optional>
#include <span>

#include "filters/types.hpp"

namespace ts::filters {

// libjpeg's working memory, and the largest sample buffer decoded.
inline constexpr std::size_t kJpegMemoryLimit = std::size_t{512} << 20;

// The picture as `components` (1: grey, 4: CMYK as stored, only from a file
// with Adobe's marker; otherwise 3: RGB) samples per pixel, only when it is
// exactly width × height pixels. The size is checked before any scan line
// is decompressed. Nothing for damaged or unsupported data. A PDF's
// /ColorTransform, when given, says whether three or four components were
// stored transformed (YCbCr, YCCK) instead of the file's markers.
std::optional<Bytes> decode_jpeg_samples(std::span<const std::uint8_t> jpeg, std::uint64_t width,
                                         std::uint64_t height, std::uint64_t components,
                                         std::optional<bool> color_transform = std::nullopt);

}  // namespace ts::filters

#pragma once
// A new image XObject stream for resampled or re-encoded samples.
#include <cstdint>
#include <optional>
#include <span>

#include "cos/object.hpp"
#include "optimize/settings.hpp"

namespace ts::optimize {

// The image dictionary with its filter and Decode entries dropped and the
// new size and 8 bits per component written, holding the samples as Flate
// or as JPEG (quality clamped to 1 … 100; 80 when an existing JPEG is kept
// as JPEG). Nothing when JPEG cannot hold the picture.
std::optional<cos::Stream> encode_image_stream(const cos::Dictionary& image,
                                               std::span<const std::uint8_t> samples,
                                               std::uint64_t components, std::uint32_t width,
                                               std::uint32_t height, ImageCompression compression,
                                               std::uint8_t quality, bool was_jpeg);

}  // namespace ts::optimize

#pragma once
// Bicubic resampling of 8-bit grey and RGB pictures.
#include <cstdint>
#include <optional>
#include <span>

#include "cos/object.hpp"

namespace ts::optimize {

// Larger results are refused rather than allocated.
inline constexpr std::uint64_t kMaxResampledBytes = std::uint64_t{1} << 30;

// Separable Catmull-Rom, vertical pass first; taps past the edges are
// dropped and the remaining weights renormalised. `components` 1 is grey,
// anything else RGB. Equal sizes give a copy. Nothing when `samples` is
// short, a size is zero or the result would pass kMaxResampledBytes.
std::optional<cos::Bytes> resample_image(std::span<const std::uint8_t> samples,
                                         std::uint64_t components, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t new_width,
                                         std::uint32_t new_height);

}  // namespace ts::optimize

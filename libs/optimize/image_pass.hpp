#pragma once
// The optimizer's image pass: downsamples and re-encodes drawn images,
// keeping each replacement only when it is smaller.
#include "cos/document.hpp"
#include "optimize/optimize_error.hpp"
#include "optimize/resolution.hpp"
#include "optimize/settings.hpp"

namespace ts::optimize {

// Images above this many pixels are never decoded.
inline constexpr std::uint64_t kMaxImagePixels = 80'000'000;
// Below this many pixels an image is only worth touching when it is resized.
inline constexpr std::uint64_t kMinRecodePixels = 4'096;

// Reports each image before it is processed and once more after the last.
// No single image fails the pass: one that cannot be handled stays as it
// is. The only error is cancellation through `progress`.
OptimizeResult<void> optimize_images(cos::Document& document, const OptimizeSettings& settings,
                                     const ResolutionMap& resolutions,
                                     const OptimizeProgressFn& progress, OptimizeReport& report);

}  // namespace ts::optimize

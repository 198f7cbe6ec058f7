#pragma once
// The quality a JPEG was written at, told from its luminance quantisation
// table the way libjpeg scales the standard table.
#include <cstdint>
#include <optional>
#include <span>

namespace ts::filters {

// 1 … 100; nothing when no luminance table is found before the scan.
std::optional<int> jpeg_quality_estimate(std::span<const std::uint8_t> jpeg);

}  // namespace ts::filters

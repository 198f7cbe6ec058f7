#pragma once
// RGBA pictures as PNG files in memory.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/colour.hpp"

namespace ts::ui {

// The PNG bytes of the picture (rows top to bottom, straight alpha); none
// when the sizes do not match the pixels or the encoder fails.
std::optional<std::vector<std::uint8_t>> encode_png(std::uint32_t width, std::uint32_t height,
                                                    std::span<const render::Rgba> pixels);

}  // namespace ts::ui

#pragma once
// Pictures the signature tests make: dark ink strokes on white paper, as a
// PNG file's bytes.
#include <cstdint>
#include <vector>

#include "cos/object.hpp"
#include "engine/picture_codecs.hpp"
#include "render/colour.hpp"

namespace ts::ui::testing {

// A white picture with a dark pen line: three pixels thick across the
// middle from 10 % to 90 % of the width, and a rising stroke over its first
// half, as thin as handwriting, so that a scan tells it from the paper.
inline cos::Bytes ink_on_white_png(std::uint32_t width, std::uint32_t height) {
    std::vector<render::Rgba> pixels(std::size_t{width} * height, render::Rgba{255, 255, 255, 255});
    const auto ink = [&](std::uint32_t x, std::uint32_t y) {
        if (x < width && y < height)
            pixels[std::size_t{y} * width + x] = render::Rgba{20, 20, 30, 255};
    };
    for (std::uint32_t x = width / 10; x < width * 9 / 10; ++x) {
        for (std::uint32_t dy = 0; dy < 3; ++dy) ink(x, height / 2 - 1 + dy);
    }
    for (std::uint32_t x = width / 10; x < width / 2; ++x) {
        const auto y =
            static_cast<std::uint32_t>(height / 2 - (x - width / 10) * height / (2 * width));
        for (std::uint32_t dy = 0; dy < 3; ++dy) ink(x, y + dy);
    }
    return engine::encode_png(width, height, pixels).value();
}

}  // namespace ts::ui::testing

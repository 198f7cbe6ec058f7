#pragma once
// Pictures the signature tests make: dark ink strokes on white paper, as a
// PNG file's bytes.
#include <cstdint>
#include <vector>

#include "cos/object.hpp"
#include "engine/picture_codecs.hpp"
#include "render/colour.hpp"

namespace ts::ui::testing {

// A white picture with a dark band across its middle third, from 10 % to
// 90 % of the width: an ink line a signature scan or import keeps.
inline cos::Bytes ink_on_white_png(std::uint32_t width, std::uint32_t height) {
    std::vector<render::Rgba> pixels(std::size_t{width} * height, render::Rgba{255, 255, 255, 255});
    for (std::uint32_t y = height * 4 / 10; y < height * 6 / 10; ++y) {
        for (std::uint32_t x = width / 10; x < width * 9 / 10; ++x)
            pixels[std::size_t{y} * width + x] = render::Rgba{20, 20, 30, 255};
    }
    return engine::encode_png(width, height, pixels).value();
}

}  // namespace ts::ui::testing

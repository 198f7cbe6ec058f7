#pragma once
// A picture of 8-bit RGB samples.
#include <cstdint>

#include "cos/object.hpp"

namespace ts::engine {

// 8-bit RGB, rows from the top without gaps.
struct RgbPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    cos::Bytes rgb;
};

}  // namespace ts::engine

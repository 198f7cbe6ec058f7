#pragma once
// 8-bit greyscale PNG files.
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "cos/object.hpp"

namespace ts::create {

// One sample a pixel, rows from the top, deflated at `level` (1 fastest …
// 9 smallest).
std::expected<cos::Bytes, std::string> write_grey_png(std::uint32_t width, std::uint32_t height,
                                                      std::span<const std::uint8_t> grey,
                                                      int level = 6);

}  // namespace ts::create

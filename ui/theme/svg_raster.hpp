#pragma once
// SVG text rasterised by MuPDF into RGBA pixels of an exact size.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace ts::ui {

// Straight-alpha RGBA, rows top to bottom, the SVG's view stretched to
// width x height. Sizes outside 1..4096 and unreadable SVG are errors.
std::expected<std::vector<std::uint8_t>, std::string> rasterize_svg(std::string_view svg, int width,
                                                                    int height);

}  // namespace ts::ui

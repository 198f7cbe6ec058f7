/*
 * Scans a raster row by row and widens one box around the content pixels it meets.
 */
#include "ui/zoom_snap/content_box.hpp"

#include <algorithm>

namespace ts::ui {

std::optional<PixelBox> visible_content_box(std::span<const render::Rgba> pixels,
                                            std::uint32_t width, std::uint32_t height) {
    // Dividing avoids an overflow in width × height: 10 pixels at width 4 hold 2 full rows, so
    // height 3 is refused.
    if (width == 0 || height == 0 || pixels.size() / width < height) return std::nullopt;
    std::uint32_t left = width, right = 0, top = height, bottom = 0;
    bool found = false;
    for (std::uint32_t y = 0; y < height; ++y) {
        const render::Rgba* row = pixels.data() + std::size_t(y) * width;
        std::uint32_t first = width, last = 0;
        for (std::uint32_t x = 0; x < width; ++x) {
            if (!is_content_pixel(row[x])) continue;
            if (first == width) first = x;
            last = x;
        }
        if (first == width) continue;
        found = true;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (!found) return std::nullopt;
    // The ends are exclusive, so a single content pixel at (3, 5) gives {3, 5, 4, 6}.
    return PixelBox{left, top, right + 1, bottom + 1};
}

}  // namespace ts::ui

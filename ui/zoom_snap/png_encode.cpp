/*
 * Encodes RGBA pixels as a PNG in memory with libpng's simplified API, giving nullopt when the
 * size check or the encoder fails.
 */
#include "ui/zoom_snap/png_encode.hpp"

#include <png.h>

namespace ts::ui {

std::optional<std::vector<std::uint8_t>> encode_png(std::uint32_t width, std::uint32_t height,
                                                    std::span<const render::Rgba> pixels) {
    // Dividing avoids an overflowing width * height: for 3 by 2, 5 pixels give 5 / 3 = 1 < 2 and
    // are refused, while 7 give 2 and pass, the surplus being ignored.
    if (width == 0 || height == 0 || pixels.size() / width < height) return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace ts::ui

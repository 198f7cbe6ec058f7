#include <png.h>

#include <algorithm>

#include "create/image_export.hpp"

namespace ts::create {

namespace {

std::expected<cos::Bytes, std::string> encode_png_rows(std::uint32_t width, std::uint32_t height,
                                                       const std::uint8_t* pixels,
                                                       png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
        std::string message = image.message[0] ? image.message : "the PNG could not be written";
        png_image_free(&image);
        return std::unexpected(std::move(message));
    }
    cos::Bytes bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr)) {
        std::string message = image.message[0] ? image.message : "the PNG could not be written";
        png_image_free(&image);
        return std::unexpected(std::move(message));
    }
    bytes.resize(size);
    return bytes;
}

bool png_size_fits(std::uint32_t width, std::uint32_t height, std::size_t bytes,
                   std::size_t per_pixel) {
    return width != 0 && height != 0 && bytes / per_pixel / width >= height;
}

}  // namespace

std::expected<cos::Bytes, std::string> write_png(std::uint32_t width, std::uint32_t height,
                                                 std::span<const std::uint8_t> rgb,
                                                 std::optional<std::span<const std::uint8_t>> alpha) {
    if (!alpha) {
        if (!png_size_fits(width, height, rgb.size(), 3))
            return std::unexpected("the picture is smaller than its size");
        return encode_png_rows(width, height, rgb.data(), PNG_FORMAT_RGB);
    }
    const std::size_t pixels = std::min(rgb.size() / 3, alpha->size());
    cos::Bytes rgba(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        std::copy_n(rgb.data() + 3 * i, 3, rgba.data() + 4 * i);
        rgba[4 * i + 3] = (*alpha)[i];
    }
    return write_rgba_png(width, height, rgba);
}

std::expected<cos::Bytes, std::string> write_rgba_png(std::uint32_t width, std::uint32_t height,
                                                      std::span<const std::uint8_t> rgba) {
    if (!png_size_fits(width, height, rgba.size(), 4))
        return std::unexpected("the picture is smaller than its size");
    return encode_png_rows(width, height, rgba.data(), PNG_FORMAT_RGBA);
}

}  // namespace ts::create

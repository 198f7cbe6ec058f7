#pragma once
// Pictures of XFA forms (JPEG, PNG and GIF bytes from the template or the
// form's data): their pixel size read from the header, their decoding to
// 8-bit samples, and the image object a laid-out page draws them with.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"

namespace ts::xfa {

inline constexpr std::uint64_t kPictureSideLimit = 65'535;
inline constexpr std::uint64_t kPicturePixelLimit = 20'000'000;

bool is_jpeg_picture(std::span<const std::uint8_t> bytes);
bool is_png_picture(std::span<const std::uint8_t> bytes);
bool is_gif_picture(std::span<const std::uint8_t> bytes);

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
std::optional<PixelSize> picture_pixel_size(std::span<const std::uint8_t> bytes);
// True when the size is within the side and pixel-count limits.
bool picture_size_is_usable(PixelSize size);

struct JpegHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t components = 0;
    bool adobe = false;  // an APP14 "Adobe" segment came before the frame
};
// None when no frame header can be read.
std::optional<JpegHeader> scan_jpeg_header(std::span<const std::uint8_t> bytes);

struct DecodedFormPicture {
    std::vector<std::uint8_t> pixels;                // 1 or 3 samples a pixel, rows from the top
    std::optional<std::vector<std::uint8_t>> alpha;  // none when fully opaque
    std::string colour_space;                        // "DeviceGray" or "DeviceRGB"
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
// The failure is the warning text to show.
std::expected<DecodedFormPicture, std::string> decode_png_or_gif(
    std::span<const std::uint8_t> bytes);

// Adds the image object for a picture (and its soft mask) to the document,
// marked with the SHA-256 digest of the bytes under TSXfaSHA256; `label`
// names it in the warning given back when the picture can't be used.
std::expected<cos::Reference, std::string> store_picture_image(cos::Document& document,
                                                               std::span<const std::uint8_t> bytes,
                                                               std::string_view label);
// The digest as 64 lower-case hexadecimal digits.
std::string picture_digest_hex(std::span<const std::uint8_t> bytes);

}  // namespace ts::xfa

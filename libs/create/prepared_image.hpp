#pragma once
// One picture of an image file, ready to be written as an image XObject:
// JPEG and JPEG 2000 files are kept as they are, PNG, TIFF, GIF and BMP files
// are decoded into 8-bit samples that are written Flate-compressed.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "create/create_error.hpp"

namespace ts::create {

// One alpha byte per pixel, with its image dictionary.
struct PreparedMask {
    cos::Dictionary dictionary;
    cos::Bytes alpha;
};

struct PreparedImage {
    // The image's own entries: /Decode (CMYK JPEG with Adobe's marker),
    // /ColorSpace, /BitsPerComponent and /Filter, as far as they apply.
    cos::Dictionary dictionary;
    // The whole file when `encoded`, else the samples row after row.
    cos::Bytes data;
    bool encoded = false;
    std::optional<PreparedMask> soft_mask;
    std::optional<cos::Bytes> icc_profile;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double x_dpi = 72;
    double y_dpi = 72;
};

// The ICC profile streams already written into one document, so that one
// profile is written once however many images use it.
using IccProfileCache = std::vector<std::pair<cos::Bytes, std::uint32_t>>;

// Returns false to stop.
using PreparedImageSink = std::function<bool(PreparedImage&&)>;

// The images of the file in file order (a TIFF's pages, one for any other
// format), each handed to `sink` as soon as it is prepared, so that no more
// than one decoded picture is held at a time. Errors name the file.
std::expected<void, CreateError> for_each_prepared_image(std::string_view name,
                                                         std::span<const std::uint8_t> bytes,
                                                         const PreparedImageSink& sink);

// The images of the file, all at once.
std::expected<std::vector<PreparedImage>, CreateError> prepare_image_file(
    std::string_view name, std::span<const std::uint8_t> bytes);

// 8-bit RGBA pixels (rows from the top) as grey when every pixel is, else
// RGB, with a soft mask when some pixel is not opaque; the samples are made
// in the pixels' own buffer.
PreparedImage prepare_rgba_image(cos::Bytes rgba, std::uint32_t width, std::uint32_t height,
                                 double x_dpi, double y_dpi);

// Writes the profile (when usable and new to the cache), the soft mask and
// the image; gives the image's object number.
std::uint32_t add_image_xobject(cos::Document& document, PreparedImage image,
                                IccProfileCache& profiles);

}  // namespace ts::create

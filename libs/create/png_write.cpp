/*
 * Writes 8-bit grey, RGB or RGBA pixels as a complete PNG in memory. The public functions first
 * check that the buffer covers the stated size, since the encoder reads from a bare pointer; RGB
 * with a separate alpha is woven into RGBA beforehand. The encoder then filters the rows,
 * compresses them in one piece and wraps the result in chunks.
 */
#include <algorithm>
#include <cstring>
#include <limits>

#include "create/grey_png.hpp"
#include "create/image_export.hpp"
#include "filters/flate.hpp"

namespace ts::create {

namespace {

// PNG's own limit on a side.
constexpr std::uint32_t kMaxPngSide = 0x7FFFFFFF;

// PNG stores numbers with the high byte first: 0x01020304 is written as 01 02 03 04.
void png_be32(cos::Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void png_chunk(cos::Bytes& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    // The length counts the data alone, while the checksum covers type and data; `start` therefore
    // lies behind the length. The closing zero of `type` is not written.
    png_be32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    png_be32(out, filters::crc32(std::span<const std::uint8_t>(out).subspan(start)));
}

// Rows of 8-bit samples, each filtered with Up (the previous row
// subtracted), which the whole-buffer deflate then packs well; the first
// row is stored unfiltered.
std::expected<cos::Bytes, std::string> encode_png_rows(std::uint32_t width, std::uint32_t height,
                                                       const std::uint8_t* pixels,
                                                       std::size_t channels, int level) {
    if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide)
        return std::unexpected("the picture has no size PNG can hold");
    // For RGBA the widest picture of several rows has 536'870'911 pixels a row: 2'147'483'645
    // bytes with the filter byte, just within the limit of 2'147'483'647 tested next.
    const std::size_t row = std::size_t{width} * channels;
    if (row + 1 > std::numeric_limits<std::uint32_t>::max() / 2 && height > 1)
        return std::unexpected("the picture is too large for one PNG");
    cos::Bytes filtered((row + 1) * height);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* to = filtered.data() + y * (row + 1);
        const std::uint8_t* from = pixels + y * row;
        if (y == 0) {
            to[0] = 0;
            std::memcpy(to + 1, from, row);
            continue;
        }
        // Filter type 2 is Up. The difference wraps modulo 256: 10 below 250 is stored as 16, and
        // a reader gets 250 + 16 = 266, which is 10 again.
        to[0] = 2;
        const std::uint8_t* above = from - row;
        for (std::size_t i = 0; i < row; ++i)
            to[1 + i] = static_cast<std::uint8_t>(from[i] - above[i]);
    }
    const cos::Bytes compressed = filters::flate_encode(filtered, level);
    // Frees the filtered rows before the output is built, so that the two are not held together.
    filtered = cos::Bytes();
    cos::Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The 64 spare bytes cover the signature (8), IHDR (25), the frame of one IDAT (12) and IEND
    // (12), 57 in all.
    out.reserve(compressed.size() + 64);
    cos::Bytes header;
    png_be32(header, width);
    png_be32(header, height);
    header.push_back(8);                                          // bits per sample
    header.push_back(channels == 4 ? 6 : channels == 1 ? 0 : 2);  // RGBA, grey or RGB
    header.insert(header.end(), {0, 0, 0});  // deflate, adaptive filters, no interlace
    png_chunk(out, "IHDR", header);
    // IDAT chunks of at most 1 GiB each.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    for (std::size_t at = 0; at < compressed.size(); at += kChunk) {
        const std::size_t length = std::min(kChunk, compressed.size() - at);
        png_chunk(out, "IDAT", std::span(compressed).subspan(at, length));
    }
    png_chunk(out, "IEND", {});
    return out;
}

bool png_size_fits(std::uint32_t width, std::uint32_t height, std::size_t bytes,
                   std::size_t per_pixel) {
    // Dividing avoids overflow, and the zero test on the width keeps it from being a divisor of 0.
    // For 3 × 2 RGB, 18 bytes give 18 / 3 / 3 = 2 rows and pass; 17 give 1 and fail.
    return width != 0 && height != 0 && bytes / per_pixel / width >= height;
}

}  // namespace

std::expected<cos::Bytes, std::string> write_png(
    std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgb,
    std::optional<std::span<const std::uint8_t>> alpha) {
    if (!alpha) {
        if (!png_size_fits(width, height, rgb.size(), 3))
            return std::unexpected("the picture is smaller than its size");
        return encode_png_rows(width, height, rgb.data(), 3, 6);
    }
    // Only pixels that have both colour and alpha are joined. If either buffer is too short for
    // the size, so is the RGBA buffer, and write_rgba_png refuses it.
    const std::size_t pixels = std::min(rgb.size() / 3, alpha->size());
    cos::Bytes rgba(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        std::copy_n(rgb.data() + 3 * i, 3, rgba.data() + 4 * i);
        rgba[4 * i + 3] = (*alpha)[i];
    }
    return write_rgba_png(width, height, rgba);
}

std::expected<cos::Bytes, std::string> write_rgba_png(std::uint32_t width, std::uint32_t height,
                                                      std::span<const std::uint8_t> rgba,
                                                      int level) {
    if (!png_size_fits(width, height, rgba.size(), 4))
        return std::unexpected("the picture is smaller than its size");
    return encode_png_rows(width, height, rgba.data(), 4, level);
}

std::expected<cos::Bytes, std::string> write_grey_png(std::uint32_t width, std::uint32_t height,
                                                      std::span<const std::uint8_t> grey,
                                                      int level) {
    if (!png_size_fits(width, height, grey.size(), 1))
        return std::unexpected("the picture is smaller than its size");
    return encode_png_rows(width, height, grey.data(), 1, level);
}

}  // namespace ts::create

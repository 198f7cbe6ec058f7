#pragma once
// A picture file (PNG, JPEG and the other formats MuPDF reads) decoded to
// RGBA in a MuPDF context whose heap stops at a byte limit, with its pixel
// count checked from the header before anything is decoded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace ts::render {

struct DecodedPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // straight (not premultiplied), rows from the top
    // The file's orientation tag in MuPDF's numbering (0 none, 1 upright,
    // 2..4 turned 90, 180, 270 degrees counter-clockwise, 5..8 mirrored on
    // x and then turned as 1..4); the pixels are as stored.
    std::uint8_t orientation = 0;
};
struct PictureTooLarge {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};
struct PictureEmpty {};
// The decoder's own text.
struct PictureUnreadable {
    std::string text;
};
using PictureDecode =
    std::variant<DecodedPicture, PictureTooLarge, PictureEmpty, PictureUnreadable>;

// Too large when the header's pixel count passes `max_pixels` or a side
// passes `max_side`.
PictureDecode decode_picture(std::span<const std::uint8_t> file, std::uint64_t max_pixels,
                             std::size_t heap_limit, std::uint64_t max_side = UINT64_MAX);

}  // namespace ts::render

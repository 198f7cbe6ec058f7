#pragma once
// Picture files the picture tests make for themselves.
#include <cstdint>

#include "cos/object.hpp"
#include "filters/jpeg_encode.hpp"

namespace ts::engine::testing {

// The JPEG file with an EXIF segment carrying the orientation tag put
// right after its start marker.
inline cos::Bytes add_orientation_tag(cos::Bytes jpeg, std::uint16_t orientation) {
    const cos::Bytes tiff = {'I',
                             'I',
                             42,
                             0,
                             8,
                             0,
                             0,
                             0,  // header, first directory at 8
                             1,
                             0,  // one entry
                             0x12,
                             0x01,
                             3,
                             0,
                             1,
                             0,
                             0,
                             0,  // Orientation, SHORT, count 1
                             static_cast<std::uint8_t>(orientation),
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0};  // no next directory
    cos::Bytes segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    const std::size_t length = segment.size() - 2;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// A JPEG whose EXIF segment carries the orientation tag.
inline cos::Bytes jpeg_with_orientation(const cos::Bytes& rgb, std::uint32_t width,
                                        std::uint32_t height, std::uint16_t orientation) {
    return add_orientation_tag(filters::encode_jpeg_samples(rgb, 3, width, height, 95).value(),
                               orientation);
}

// A JPEG of `rgb` whose frame header claims another size: the header is
// all a decoder reads before refusing it.
inline cos::Bytes jpeg_claiming_size(const cos::Bytes& rgb, std::uint32_t width,
                                     std::uint32_t height, std::uint16_t claimed_width,
                                     std::uint16_t claimed_height) {
    cos::Bytes jpeg = filters::encode_jpeg_samples(rgb, 3, width, height, 90).value();
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<std::uint8_t>(claimed_height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(claimed_height);
            jpeg[i + 7] = static_cast<std::uint8_t>(claimed_width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(claimed_width);
            break;
        }
    }
    return jpeg;
}

}  // namespace ts::engine::testing

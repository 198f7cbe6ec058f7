/*
 * Gives a JPEG whose Exif orientation is not 1 a new encoding whose rows already stand the right
 * way up. One pass over the segments collects size, components, orientation and density; these
 * decide whether the picture is decoded at all, how its pixels are rearranged and what density the
 * new file carries. An empty optional tells the caller to go on with the bytes it has, because no
 * turn is needed, the size is unknown or too big, or decoding failed.
 */
#include <algorithm>
#include <string_view>

#include "create/image_readers.hpp"
#include "filters/jpeg_decode.hpp"
#include "filters/jpeg_encode.hpp"

namespace ts::create {

namespace {

// Larger pictures are embedded as they are rather than decoded to turn.
constexpr std::uint64_t kMaxUprightPixels = 67'108'864;
constexpr int kUprightQuality = 92;

// The defaults stand for absent segments: size 0 makes upright_jpeg give up, and orientation 1
// means no turn.
struct JpegFacts {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t components = 0;
    int orientation = 1;
    filters::JpegDensity density;
};

std::uint32_t upright_be16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 8 | b[at + 1];
}

// Tag 0x0112 of the first image directory of an Exif segment's TIFF data.
int exif_orientation(std::span<const std::uint8_t> tiff) {
    // The header takes 8 bytes: byte order mark, the number 42 and the offset of the first
    // directory. A defect here or below gives 1, the orientation that changes nothing.
    if (tiff.size() < 8) return 1;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
    const auto u16 = [&](std::size_t at) -> std::uint32_t {
        return little ? (std::uint32_t{tiff[at]} | std::uint32_t{tiff[at + 1]} << 8)
                      : upright_be16(tiff, at);
    };
    const auto u32 = [&](std::size_t at) -> std::uint64_t {
        return little ? (std::uint64_t{u16(at)} | std::uint64_t{u16(at + 2)} << 16)
                      : (std::uint64_t{u16(at)} << 16 | u16(at + 2));
    };
    if (u16(2) != 42) return 1;
    const std::uint64_t directory = u32(4);
    // The offset comes from the file and may be any 32-bit number; comparing by subtraction makes
    // sure that the two bytes of the entry count lie inside the data.
    if (directory > tiff.size() || tiff.size() - directory < 2) return 1;
    const std::uint64_t entries = u16(directory);
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = directory + 2 + i * 12;
        // Entries take 12 bytes: tag, type, count and value. With the directory at 8, entry 1
        // starts at 8 + 2 + 12 = 22 and needs 34 bytes of data; a count larger than the data holds
        // ends the search.
        if (entry + 12 > tiff.size()) break;
        if (u16(entry) != 0x0112) continue;
        if (u16(entry + 2) != 3) return 1;  // SHORT
        const std::uint32_t value = u16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

// The frame, the Exif orientation and the first JFIF density; the walk
// ends at the start of the scan or at the first malformed segment.
JpegFacts read_jpeg_facts(std::span<const std::uint8_t> jpeg) {
    JpegFacts facts;
    bool seen_exif = false;
    bool seen_jfif = false;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xDA) break;
        const std::uint32_t length = upright_be16(jpeg, at + 2);
        // The length counts its own two bytes but not the marker, so a length of 16 means 14
        // payload bytes and a step of 18. Below 2 the payload size would wrap round.
        if (length < 2 || at + 2 + length > jpeg.size()) break;
        const std::span<const std::uint8_t> payload = jpeg.subspan(at + 4, length - 2);
        at += 2 + length;
        const auto starts = [&](std::string_view head) {
            return payload.size() >= head.size() &&
                   std::equal(
                       head.begin(), head.end(), payload.begin(),
                       [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
        };
        if (marker == 0xE0 && !seen_jfif && starts(std::string_view("JFIF\0", 5))) {
            seen_jfif = true;
            // Units 1 and 2 are dots per inch and per centimetre; 0 gives only an aspect ratio, so
            // the density stays at its default.
            if (payload.size() >= 12 && (payload[7] == 1 || payload[7] == 2)) {
                facts.density = {payload[7], static_cast<std::uint16_t>(upright_be16(payload, 8)),
                                 static_cast<std::uint16_t>(upright_be16(payload, 10))};
            }
        } else if (marker == 0xE1 && !seen_exif && starts(std::string_view("Exif\0\0", 6))) {
            seen_exif = true;
            facts.orientation = exif_orientation(payload.subspan(6));
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                   marker != 0xCC && facts.components == 0 && payload.size() >= 6) {
            // 0xC4, 0xC8 and 0xCC lie among the frame markers but start no frame. Byte 0 is the
            // sample precision, so height comes at 1, width at 3 and the component count at 5.
            facts.height = upright_be16(payload, 1);
            facts.width = upright_be16(payload, 3);
            facts.components = payload[5];
        }
    }
    return facts;
}

// The picture as it is meant to be seen: orientations 2 … 8 mirror and turn.
cos::Bytes oriented(const cos::Bytes& samples, std::uint32_t width, std::uint32_t height,
                    std::size_t channels, int orientation, std::uint32_t& new_width,
                    std::uint32_t& new_height) {
    // Orientations 5 to 8 swap the sides. A 40 × 30 picture with orientation 6 becomes 30 × 40,
    // and its new top left pixel is read from sx = 0, sy = 29, the old bottom left.
    const bool quarter = orientation >= 5;
    new_width = quarter ? height : width;
    new_height = quarter ? width : height;
    // Turning only moves pixels, so the byte count stays the same.
    cos::Bytes out(samples.size());
    const std::size_t w = width, h = height;
    for (std::size_t y = 0; y < new_height; ++y) {
        for (std::size_t x = 0; x < new_width; ++x) {
            std::size_t sx = x, sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y;
                    sy = x;
                    break;
                case 6:
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y;
                    sy = x;
                    break;
                default:
                    break;
            }
            const std::uint8_t* from = samples.data() + (sy * w + sx) * channels;
            std::copy(from, from + channels, out.data() + (y * new_width + x) * channels);
        }
    }
    return out;
}

}  // namespace

std::optional<cos::Bytes> upright_jpeg(std::span<const std::uint8_t> jpeg) {
    JpegFacts facts = read_jpeg_facts(jpeg);
    if (facts.orientation == 1 || facts.width == 0 || facts.height == 0) return std::nullopt;
    // The limit equals 8192 × 8192 pixels; at three channels the decoded and the turned copy then
    // take 192 MiB each.
    if (std::uint64_t{facts.width} * facts.height > kMaxUprightPixels) return std::nullopt;
    const std::size_t channels = facts.components == 1 ? 1 : 3;
    const auto samples = filters::decode_jpeg_samples(jpeg, facts.width, facts.height, channels);
    if (!samples) return std::nullopt;
    std::uint32_t width = 0, height = 0;
    const cos::Bytes turned =
        oriented(*samples, facts.width, facts.height, channels, facts.orientation, width, height);
    // A quarter turn makes the old horizontal density the vertical one: 300 × 200 becomes 200 ×
    // 300.
    if (facts.orientation >= 5) std::swap(facts.density.x, facts.density.y);
    return filters::encode_jpeg_samples(turned, channels, width, height, kUprightQuality,
                                        facts.density);
}

}  // namespace ts::create

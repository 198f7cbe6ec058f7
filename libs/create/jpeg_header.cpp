/*
 * Walks the marker segments of a JPEG to collect what a PDF image dictionary needs, without
 * decoding any pixels. prepare_jpeg gathers resolution, profile chunks, colour transform marker
 * and frame size in one pass that stops at the first scan. Decisions that depend on several
 * segments, such as the colour space and the joined profile, wait until the pass is over, because
 * segments may come in varying order. The file's bytes are then copied whole as the image data.
 */
#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "create/image_readers.hpp"

namespace ts::create {

namespace {

// One piece of a profile split over several segments; bytes views the JPEG data, which has to
// outlive it.
struct IccChunk {
    std::uint8_t sequence = 0;
    std::uint8_t count = 0;
    std::span<const std::uint8_t> bytes;
};

// Reads two bytes without a bounds check, so callers test the length first.
std::uint32_t jpeg_be16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 8 | b[at + 1];
}

// The cast matters where char is signed: a head byte above 127 would otherwise compare as
// negative.
bool jpeg_payload_starts(std::span<const std::uint8_t> payload, std::string_view head) {
    return payload.size() >= head.size() &&
           std::equal(head.begin(), head.end(), payload.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// The profile only when the chunks, in sequence order, are numbered 1 … n of
// n; anything else is taken as no profile at all.
std::optional<cos::Bytes> joined_profile(std::vector<IccChunk> chunks) {
    if (chunks.empty()) return std::nullopt;
    // Chunks may stand in any order in the file, while the check below compares each with its
    // position.
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const IccChunk& a, const IccChunk& b) { return a.sequence < b.sequence; });
    const std::size_t count = chunks.front().count;
    if (chunks.size() != count) return std::nullopt;
    cos::Bytes profile;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        // Sorting puts duplicates side by side, so they fail here: the sequences 1, 2, 2 of 3 have
        // the right count, but the third is not 3.
        if (chunks[i].sequence != i + 1 || chunks[i].count != count) return std::nullopt;
        profile.insert(profile.end(), chunks[i].bytes.begin(), chunks[i].bytes.end());
    }
    return profile;
}

}  // namespace

std::expected<PreparedImage, std::string> prepare_jpeg(std::span<const std::uint8_t> jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return std::unexpected("not a JPEG file");
    PreparedImage image;
    bool adobe = false;
    bool have_frame = false;
    std::uint32_t components = 0;
    std::vector<IccChunk> chunks;
    std::size_t at = 2;
    while (at < jpeg.size()) {
        // Stray bytes between segments are skipped until the next 0xFF.
        if (jpeg[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < jpeg.size() && jpeg[at] == 0xFF) ++at;
        // A marker may be preceded by any number of 0xFF fill bytes, so the data can run out
        // before its code is reached.
        if (at >= jpeg.size()) return std::unexpected("truncated JPEG marker");
        const std::uint8_t marker = jpeg[at++];
        // 0xD9 ends the image and 0xDA starts the compressed scan data, so the header segments are
        // over at either.
        if (marker == 0xD9 || marker == 0xDA) break;
        // These markers stand alone with no length field; reading one would take the following
        // bytes for a length.
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (at + 2 > jpeg.size()) return std::unexpected("truncated JPEG segment length");
        const std::uint32_t length = jpeg_be16(jpeg, at);
        // The length counts its own two bytes, so anything below 2 would make length - 2 wrap. A
        // length of 16 leaves 14 bytes of payload.
        if (length < 2) return std::unexpected("invalid JPEG segment length");
        if (at + length > jpeg.size()) return std::unexpected("truncated JPEG segment");
        const std::span<const std::uint8_t> payload = jpeg.subspan(at + 2, length - 2);
        // Moving on before the payload is examined lets the branches below continue the loop
        // without reading the same segment twice.
        at += length;
        if (marker == 0xE0) {
            if (payload.size() >= 12 &&
                jpeg_payload_starts(payload, std::string_view("JFIF\0", 5))) {
                const std::uint32_t x = jpeg_be16(payload, 8);
                const std::uint32_t y = jpeg_be16(payload, 10);
                // Unit 1 is dots per inch and 2 is dots per centimetre, so 118 with unit 2 becomes
                // 299.72 dpi. With another unit or a zero density the image keeps its default
                // resolution.
                if (x != 0 && y != 0 && payload[7] == 1) {
                    image.x_dpi = x;
                    image.y_dpi = y;
                } else if (x != 0 && y != 0 && payload[7] == 2) {
                    image.x_dpi = x * 2.54;
                    image.y_dpi = y * 2.54;
                }
            }
        } else if (marker == 0xE2) {
            if (payload.size() >= 14 &&
                jpeg_payload_starts(payload, std::string_view("ICC_PROFILE\0", 12))) {
                // Twelve bytes of identifier come first, then the sequence number, the chunk count
                // and the profile data.
                chunks.push_back({payload[12], payload[13], payload.subspan(14)});
            }
        } else if (marker == 0xEE) {
            if (payload.size() >= 5 && jpeg_payload_starts(payload, "Adobe")) adobe = true;
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                   marker != 0xCC) {
            // Only the first frame header counts; a later one cannot change the size.
            if (have_frame) continue;
            // The sample precision is byte 0, followed by two bytes of height, two of width and
            // the component count in byte 5.
            if (payload.size() < 6) return std::unexpected("bad frame header");
            have_frame = true;
            image.height = jpeg_be16(payload, 1);
            image.width = jpeg_be16(payload, 3);
            components = payload[5];
        }
    }
    if (!have_frame || image.width == 0 || image.height == 0)
        return std::unexpected("no image size");
    switch (components) {
        case 1:
            cos::dict_set(image.dictionary, "ColorSpace", cos::Object::name("DeviceGray"));
            break;
        case 3:
            cos::dict_set(image.dictionary, "ColorSpace", cos::Object::name("DeviceRGB"));
            break;
        case 4: {
            // Adobe's CMYK JPEGs store inverted samples.
            if (adobe) {
                cos::Array decode;
                // One pair of 1 and 0 per component gives [1 0 1 0 1 0 1 0], which makes the PDF
                // reader invert the samples back.
                for (int i = 0; i < 4; ++i) {
                    decode.push_back(cos::Object::integer(1));
                    decode.push_back(cos::Object::integer(0));
                }
                cos::dict_set(image.dictionary, "Decode", cos::Object(std::move(decode)));
            }
            cos::dict_set(image.dictionary, "ColorSpace", cos::Object::name("DeviceCMYK"));
            break;
        }
        default:
            return std::unexpected(
                fmt::format("{} colour components are not supported", components));
    }
    cos::dict_set(image.dictionary, "BitsPerComponent", cos::Object::integer(8));
    cos::dict_set(image.dictionary, "Filter", cos::Object::name("DCTDecode"));
    image.icc_profile = joined_profile(std::move(chunks));
    // DCTDecode takes a complete JPEG stream, so the file goes in as it is, headers included.
    image.data.assign(jpeg.begin(), jpeg.end());
    image.encoded = true;
    return image;
}

}  // namespace ts::create

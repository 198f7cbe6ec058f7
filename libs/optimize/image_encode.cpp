/*
 * Builds the replacement stream for an image from 8-bit samples. It works on a copy of the image's
 * dictionary, strips the entries that described the old encoding, writes the new geometry, and
 * then hands dictionary and samples to the Flate or the JPEG encoder. Entries it does not name,
 * such as SMask, carry over unchanged.
 */
#include "optimize/image_encode.hpp"

#include <algorithm>

#include "cos/stream.hpp"
#include "filters/jpeg_encode.hpp"

namespace ts::optimize {
namespace {

constexpr int kRetainedJpegQuality = 80;

}  // namespace

std::optional<cos::Stream> encode_image_stream(const cos::Dictionary& image,
                                               std::span<const std::uint8_t> samples,
                                               std::uint64_t components, std::uint32_t width,
                                               std::uint32_t height, ImageCompression compression,
                                               std::uint8_t quality, bool was_jpeg) {
    cos::Dictionary dict = image;
    for (const char* key : {"Filter", "DecodeParms", "Decode", "Length", "DL"}) {
        cos::dict_remove(dict, key);
    }
    cos::dict_set(dict, "Width", cos::Object::integer(width));
    cos::dict_set(dict, "Height", cos::Object::integer(height));
    cos::dict_set(dict, "BitsPerComponent", cos::Object::integer(8));
    // Zip takes this branch, and so does RetainExisting for a source that was not JPEG, so
    // lossless pictures stay lossless.
    if (compression != ImageCompression::Jpeg &&
        (compression == ImageCompression::Zip || !was_jpeg)) {
        return cos::new_flate_stream(std::move(dict), samples);
    }
    const int jpeg_quality = compression == ImageCompression::Jpeg
                                 ? std::clamp<int>(quality, 1, 100)
                                 : kRetainedJpegQuality;
    // The Filter entry is set only after encoding succeeds, since a failure returns nothing.
    auto jpeg = filters::encode_jpeg_samples(samples, components, width, height, jpeg_quality);
    if (!jpeg) return std::nullopt;
    cos::dict_set(dict, "Filter", cos::Object::name("DCTDecode"));
    return cos::new_stream(std::move(dict), std::move(*jpeg));
}

}  // namespace ts::optimize

/*
 * Walks the drawn images in object-number order and swaps each eligible one for a smaller
 * encoding. For each image the pass checks the dictionary, decides from settings, pixel count and
 * resolution whether work is due, decodes, perhaps resamples, encodes, and compares lengths. The
 * document is written only after all those steps succeed, so an early return leaves the image and
 * its soft mask as they were. A resized image takes its soft mask with it, and both are then
 * replaced together.
 */
#include "optimize/image_pass.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "optimize/image_encode.hpp"
#include "optimize/image_samples.hpp"
#include "optimize/resample.hpp"

namespace ts::optimize {
namespace {

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// What check_image learned about an image that may be processed. `options` points into the
// settings given to check_image, so those settings must outlive the candidate.
struct Candidate {
    const ImageOptions* options = nullptr;
    std::uint64_t components = 0;
    ImageFilterKind filter = ImageFilterKind::Lossless;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// An image drawn by a page and also another drawn image's soft mask is
// handled with that image only.
std::vector<cos::Reference> image_list(const cos::Document& document,
                                       const ResolutionMap& resolutions) {
    // The masks are gathered in a full pass first, because a mask may come before its owner in the
    // map.
    std::set<cos::Reference> soft_masks;
    for (const auto& [image, resolution] : resolutions) {
        const cos::SharedObject object = cos::get_object(document, image.number);
        if (const cos::Stream* stream = object->as_stream()) {
            if (auto mask = cos::dict_get_ref(stream->dict, "SMask")) soft_masks.insert(*mask);
        }
    }
    std::vector<cos::Reference> list;
    for (const auto& [image, resolution] : resolutions) {
        if (!soft_masks.contains(image)) list.push_back(image);
    }
    // Sorting by object number keeps the processing and progress order independent of how the map
    // orders its keys.
    std::ranges::sort(list, [](cos::Reference x, cos::Reference y) { return x.number < y.number; });
    return list;
}

std::optional<std::uint64_t> positive_int(const cos::Dictionary& dict, std::string_view key) {
    const auto value = cos::dict_get_int(dict, key);
    if (!value || *value <= 0) return std::nullopt;
    return static_cast<std::uint64_t>(*value);
}

// Accepts an image only if its samples can be decoded, resampled and written back with plain 8-bit
// components and no Decode entry. Anything else yields nothing and the image is skipped.
std::optional<Candidate> check_image(const cos::Document& document, const cos::Dictionary& dict,
                                     const OptimizeSettings& settings) {
    const cos::Object* color_space = cos::dict_get(dict, "ColorSpace");
    if (color_space == nullptr) return std::nullopt;
    const ColorSpaceComponents space = image_color_space_components(document, *color_space);
    if (!space.supported) return std::nullopt;
    if (const cos::Object* decode = cos::dict_get(dict, "Decode")) {
        // The encoder drops Decode, which loses nothing only when the array is the identity
        // mapping.
        if (!decode_is_identity(document, *decode, space.components)) return std::nullopt;
    }
    if (cos::dict_contains(dict, "Mask")) return std::nullopt;
    if (const cos::Object* mask = cos::dict_get(dict, "ImageMask")) {
        if ((mask->as_bool() != nullptr && *mask->as_bool()) || mask->as_name() != nullptr) {
            return std::nullopt;
        }
    }
    // A missing entry compares unequal to 8 as well, so it is refused too.
    if (cos::dict_get_int(dict, "BitsPerComponent") != 8) return std::nullopt;
    const ImageFilterKind filter = image_filter_kind(dict);
    if (filter == ImageFilterKind::Unsupported) return std::nullopt;
    const auto width = positive_int(dict, "Width");
    const auto height = positive_int(dict, "Height");
    // Dividing the limit avoids overflow in width times height. With height 1 a width of
    // 80,000,001 exceeds 80,000,000 / 1 and is refused. The check also bounds both sides at
    // 80,000,000, so the later casts to 32 bits lose nothing.
    if (!width || !height || *width > kMaxImagePixels / *height) return std::nullopt;
    return Candidate{space.components == 1 ? &settings.gray_images : &settings.color_images,
                     space.components, filter, *width, *height};
}

// Scales one side, rounding to the nearest pixel and never returning 0. A side of 3,000 at ratio
// 150 / 750 gives 600; a side of 2 at ratio 0.0015 rounds to 0 and becomes 1. The clamp comes
// before the cast because converting an out-of-range double to an integer is undefined.
std::uint32_t scaled_side(std::uint64_t side, double ratio) {
    const double scaled = std::round(static_cast<double>(side) * ratio);
    const double clamped = std::clamp(scaled, 0.0, 4'294'967'295.0);
    return clamped < 2 ? 1 : static_cast<std::uint32_t>(clamped);
}

std::uint64_t encoded_length(const cos::Stream& stream) { return stream.raw_bytes().size(); }

// The soft mask resized with its image, or nothing when it cannot follow.
std::optional<cos::Stream> resized_soft_mask(const cos::Stream& mask, Size size) {
    // Matte means the image's colours were blended in advance against this mask, a match that
    // resampling the two separately would upset.
    if (cos::dict_get_int(mask.dict, "BitsPerComponent") != 8 ||
        cos::dict_contains(mask.dict, "Matte") || cos::dict_contains(mask.dict, "Decode")) {
        return std::nullopt;
    }
    const auto width = cos::dict_get_int(mask.dict, "Width");
    const auto height = cos::dict_get_int(mask.dict, "Height");
    if (!width || !height || *width <= 0 || *height <= 0 || *width > UINT32_MAX ||
        *height > UINT32_MAX) {
        return std::nullopt;
    }
    const auto samples = decode_image_samples(mask, 1);
    if (!samples) return std::nullopt;
    const auto resized =
        resample_image(*samples, 1, static_cast<std::uint32_t>(*width),
                       static_cast<std::uint32_t>(*height), size.width, size.height);
    if (!resized) return std::nullopt;
    // The mask is written as Flate whatever the image uses, so it gains no JPEG noise. The quality
    // of 0 is not read on that path.
    return encode_image_stream(mask.dict, *resized, 1, size.width, size.height,
                               ImageCompression::Zip, 0, false);
}

void optimize_one_image(cos::Document& document, cos::Reference image, double resolution,
                        const OptimizeSettings& settings, OptimizeReport& report) {
    const cos::SharedObject object = cos::get_object(document, image.number);
    const cos::Stream* stream = object->as_stream();
    if (stream == nullptr) return;
    ++report.images_examined;
    const auto candidate = check_image(document, stream->dict, settings);
    if (!candidate) return;
    const ImageOptions& o = *candidate->options;
    const std::uint64_t pixels = candidate->width * candidate->height;
    // An infinite or NaN resolution never downsamples, and a resolution equal to the threshold
    // does not either.
    const bool downsample =
        o.downsample && std::isfinite(resolution) && resolution > o.above_ppi && o.target_ppi > 0;
    // Without downsampling, Jpeg re-encodes any image with enough pixels, Zip does so only for
    // JPEG sources, and RetainExisting does nothing. This is settled before decoding, which is the
    // costly part.
    const bool due = [&] {
        switch (o.compression) {
            case ImageCompression::Jpeg:
                return downsample || pixels >= kMinRecodePixels;
            case ImageCompression::Zip:
                return downsample ||
                       (pixels >= kMinRecodePixels && candidate->filter == ImageFilterKind::Dct);
            case ImageCompression::RetainExisting:
                return downsample;
        }
        return false;
    }();
    if (!due) return;
    Size size{static_cast<std::uint32_t>(candidate->width),
              static_cast<std::uint32_t>(candidate->height)};
    if (downsample) {
        const double ratio = o.target_ppi / resolution;
        size = {scaled_side(candidate->width, ratio), scaled_side(candidate->height, ratio)};
    }
    // Downsampling can still round back to the old size: a side of 100 at ratio 0.998 stays 100.
    // The soft mask is then left alone and the image counts as recompressed.
    const bool resized = size.width != candidate->width || size.height != candidate->height;

    auto samples = decode_image_samples(*stream, candidate->components);
    if (!samples) return;
    if (resized) {
        samples = resample_image(
            *samples, candidate->components, static_cast<std::uint32_t>(candidate->width),
            static_cast<std::uint32_t>(candidate->height), size.width, size.height);
        if (!samples) return;
    }
    const auto replacement =
        encode_image_stream(stream->dict, *samples, candidate->components, size.width, size.height,
                            o.compression, o.quality, candidate->filter == ImageFilterKind::Dct);
    if (!replacement) return;

    std::uint64_t old_bytes = encoded_length(*stream);
    std::uint64_t new_bytes = encoded_length(*replacement);
    std::optional<std::pair<cos::Reference, cos::Stream>> new_mask;
    if (const auto mask_ref = cos::dict_get_ref(stream->dict, "SMask"); mask_ref && resized) {
        const cos::SharedObject mask_object = cos::get_object(document, mask_ref->number);
        const cos::Stream* mask = mask_object->as_stream();
        if (mask == nullptr) return;
        auto mask_stream = resized_soft_mask(*mask, size);
        // A mask that cannot follow gives up the whole replacement, so image and mask keep
        // matching sizes.
        if (!mask_stream) return;
        old_bytes += encoded_length(*mask);
        new_bytes += encoded_length(*mask_stream);
        new_mask.emplace(*mask_ref, std::move(*mask_stream));
    }
    // Image and mask are weighed together, so growth in one may be paid for by the other. An equal
    // total is not worth a change.
    if (new_bytes >= old_bytes) return;

    if (cos::dict_get_int(replacement->dict, "Width") == cos::dict_get_int(stream->dict, "Width") &&
        cos::dict_get_int(replacement->dict, "Height") ==
            cos::dict_get_int(stream->dict, "Height")) {
        ++report.images_recompressed;
    } else {
        ++report.images_downsampled;
    }
    // The totals cover the image alone, without its mask, and must be taken before the replacement
    // is moved from below.
    report.image_bytes_before += encoded_length(*stream);
    report.image_bytes_after += encoded_length(*replacement);
    cos::set_object(document, image.number, cos::object_generation(document, image.number),
                    cos::Object(std::move(*replacement)));
    if (new_mask) {
        const std::uint32_t number = new_mask->first.number;
        cos::set_object(document, number, cos::object_generation(document, number),
                        cos::Object(std::move(new_mask->second)));
    }
}

}  // namespace

OptimizeResult<void> optimize_images(cos::Document& document, const OptimizeSettings& settings,
                                     const ResolutionMap& resolutions,
                                     const OptimizeProgressFn& progress, OptimizeReport& report) {
    const std::vector<cos::Reference> list = image_list(document, resolutions);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Progress is asked before each image, so cancelling never interrupts one halfway. Images
        // replaced earlier stay replaced in the document.
        if (!progress(ImagesProgress{i, list.size()}))
            return std::unexpected(OptimizeError::Cancelled{});
        // The lookup cannot fail, because the list holds only keys of this map.
        optimize_one_image(document, list[i], resolutions.at(list[i]), settings, report);
    }
    if (!progress(ImagesProgress{list.size(), list.size()}))
        return std::unexpected(OptimizeError::Cancelled{});
    return {};
}

}  // namespace ts::optimize

/*
 * Turns the bytes of an image file into prepared pictures and writes such pictures into a PDF
 * document. The leading bytes, not the file name, choose the reader; each picture goes through a
 * sink, so a file with several pages needs no list unless the caller asks for one. Ready-made RGBA
 * pixels take a second way in. On writing, the profile and the soft mask become objects first,
 * because the image dictionary refers to them by number.
 */
#include "create/prepared_image.hpp"

#include <algorithm>
#include <initializer_list>

#include "cos/stream.hpp"
#include "create/image_readers.hpp"

namespace ts::create {

namespace {

constexpr std::string_view kUseAnImage = "use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image";

// Data shorter than the signature does not match, so no byte past the end is read.
bool image_starts_with(std::span<const std::uint8_t> bytes,
                       std::initializer_list<std::uint8_t> head) {
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

// The sink's answer is ignored: there is no second picture to stop.
std::expected<void, std::string> one_image(std::expected<PreparedImage, std::string> image,
                                           const PreparedImageSink& sink) {
    if (!image) return std::unexpected(std::move(image.error()));
    sink(std::move(*image));
    return {};
}

std::expected<void, std::string> read_images(std::span<const std::uint8_t> bytes,
                                             const PreparedImageSink& sink) {
    if (bytes.size() < 2) return std::unexpected(std::string(kUseAnImage));
    if (image_starts_with(bytes, {0xFF, 0xD8})) {
        // `upright` owns the re-encoded file and must live until prepare_jpeg returns. Without it
        // the bytes are prepared as they came, which leaves errors about a damaged JPEG to
        // prepare_jpeg.
        if (std::optional<cos::Bytes> upright = upright_jpeg(bytes))
            return one_image(prepare_jpeg(*upright), sink);
        return one_image(prepare_jpeg(bytes), sink);
    }
    if (image_starts_with(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return one_image(prepare_png(bytes), sink);
    // Both byte orders of classic TIFF (42) and of BigTIFF (43).
    if (image_starts_with(bytes, {'I', 'I', 0x2A, 0x00}) ||
        image_starts_with(bytes, {'M', 'M', 0x00, 0x2A}) ||
        image_starts_with(bytes, {'I', 'I', 0x2B, 0x00}) ||
        image_starts_with(bytes, {'M', 'M', 0x00, 0x2B}))
        return for_each_tiff_image(bytes, sink);
    if (image_starts_with(bytes, {'B', 'M'})) return one_image(prepare_bmp(bytes), sink);
    if (image_starts_with(bytes, {'G', 'I', 'F', '8', '7', 'a'}) ||
        image_starts_with(bytes, {'G', 'I', 'F', '8', '9', 'a'}))
        return one_image(prepare_gif(bytes), sink);
    // The signature box of a JP2 file; a bare codestream, tested next, starts with its SOC and SIZ
    // markers instead.
    if (image_starts_with(bytes,
                          {0x00, 0x00, 0x00, 0x0C, 'j', 'P', 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A}))
        return one_image(prepare_jp2(bytes), sink);
    if (image_starts_with(bytes, {0xFF, 0x4F, 0xFF, 0x51}))
        return one_image(prepare_j2k(bytes), sink);
    return std::unexpected(std::string(kUseAnImage));
}

// The profile's colour components when it is a well-formed ICC header for
// that many components.
bool usable_profile(const cos::Bytes& profile, int components) {
    // An ICC header has 128 bytes, with the signature acsp at 36 and the colour space at 16,
    // padded with blanks to four letters, hence "RGB ". A profile whose space does not match the
    // component count is turned down, since /N would contradict it.
    if (profile.size() < 128) return false;
    if (!std::equal(profile.begin() + 36, profile.begin() + 40, "acsp")) return false;
    const std::string_view space(reinterpret_cast<const char*>(profile.data() + 16), 4);
    return (components == 1 && space == "GRAY") || (components == 3 && space == "RGB ") ||
           (components == 4 && space == "CMYK");
}

}  // namespace

PreparedMask soft_mask_of(std::uint32_t width, std::uint32_t height, cos::Bytes alpha) {
    PreparedMask mask;
    cos::dict_set(mask.dictionary, "Type", cos::Object::name("XObject"));
    cos::dict_set(mask.dictionary, "Subtype", cos::Object::name("Image"));
    cos::dict_set(mask.dictionary, "Width", cos::Object::integer(width));
    cos::dict_set(mask.dictionary, "Height", cos::Object::integer(height));
    cos::dict_set(mask.dictionary, "ColorSpace", cos::Object::name("DeviceGray"));
    cos::dict_set(mask.dictionary, "BitsPerComponent", cos::Object::integer(8));
    mask.alpha = std::move(alpha);
    return mask;
}

std::expected<void, CreateError> for_each_prepared_image(std::string_view name,
                                                         std::span<const std::uint8_t> bytes,
                                                         const PreparedImageSink& sink) {
    // Once the sink declines, `stopped` holds for good: later pictures are not handed on even if a
    // reader goes on calling. Stopping by itself sets no error.
    bool stopped = false;
    const PreparedImageSink until_stopped = [&](PreparedImage&& image) {
        if (!stopped && !sink(std::move(image))) stopped = true;
        return !stopped;
    };
    auto read = read_images(bytes, until_stopped);
    if (!read) return std::unexpected(CreateError::in_file(std::string(name), read.error()));
    return {};
}

// Pages prepared before a failing one are dropped: the result is all images or an error.
std::expected<std::vector<PreparedImage>, CreateError> prepare_image_file(
    std::string_view name, std::span<const std::uint8_t> bytes) {
    std::vector<PreparedImage> images;
    auto read = for_each_prepared_image(name, bytes, [&](PreparedImage&& image) {
        images.push_back(std::move(image));
        return true;
    });
    if (!read) return std::unexpected(read.error());
    return images;
}

PreparedImage prepare_rgba_image(cos::Bytes rgba, std::uint32_t width, std::uint32_t height,
                                 double x_dpi, double y_dpi) {
    const std::size_t pixels = rgba.size() / 4;
    bool grey = true;
    bool opaque = true;
    // Ends early once both answers are no, for nothing can turn them back.
    for (std::size_t i = 0; i < pixels && (grey || opaque); ++i) {
        const std::uint8_t* p = rgba.data() + 4 * i;
        grey = grey && p[0] == p[1] && p[1] == p[2];
        opaque = opaque && p[3] == 255;
    }
    PreparedImage image;
    // The mask must be taken before the packing below, which writes over the alpha bytes.
    if (!opaque) {
        cos::Bytes alpha(pixels);
        for (std::size_t i = 0; i < pixels; ++i) alpha[i] = rgba[4 * i + 3];
        image.soft_mask = soft_mask_of(width, height, std::move(alpha));
    }
    // The colours are packed down over the pixels already read, so that a
    // large picture is not held twice.
    const std::size_t colours = grey ? 1 : 3;
    // Going forward is what makes this work in place: pixel i is written at i × colours, never
    // beyond 4 × i. With three colours, pixel 2 moves from bytes 8 to 10 down to bytes 6 to 8.
    for (std::size_t i = 0; i < pixels; ++i) {
        std::copy_n(rgba.data() + 4 * i, colours, rgba.data() + i * colours);
    }
    rgba.resize(pixels * colours);
    image.data = std::move(rgba);
    cos::dict_set(image.dictionary, "ColorSpace",
                  cos::Object::name(grey ? "DeviceGray" : "DeviceRGB"));
    cos::dict_set(image.dictionary, "BitsPerComponent", cos::Object::integer(8));
    image.width = width;
    image.height = height;
    image.x_dpi = x_dpi;
    image.y_dpi = y_dpi;
    return image;
}

std::uint32_t add_image_xobject(cos::Document& document, PreparedImage image,
                                IccProfileCache& profiles) {
    cos::Dictionary dict = std::move(image.dictionary);
    cos::dict_set(dict, "Type", cos::Object::name("XObject"));
    cos::dict_set(dict, "Subtype", cos::Object::name("Image"));
    cos::dict_set(dict, "Width", cos::Object::integer(image.width));
    cos::dict_set(dict, "Height", cos::Object::integer(image.height));
    // 0 components stand for a missing or other colour space, as with JPEG 2000, and rule out a
    // profile.
    const std::optional<std::string_view> space = cos::dict_get_name(dict, "ColorSpace");
    const int components = !space                   ? 0
                           : *space == "DeviceGray" ? 1
                           : *space == "DeviceRGB"  ? 3
                           : *space == "DeviceCMYK" ? 4
                                                    : 0;
    if (image.icc_profile && components != 0 && usable_profile(*image.icc_profile, components)) {
        const cos::Bytes& profile = *image.icc_profile;
        // Profiles are compared byte for byte. The cached numbers mean something only in the
        // document they were written to, so a cache belongs to one document.
        auto known = std::find_if(profiles.begin(), profiles.end(),
                                  [&](const auto& entry) { return entry.first == profile; });
        std::uint32_t number = 0;
        if (known != profiles.end()) {
            number = known->second;
        } else {
            cos::Dictionary icc;
            cos::dict_set(icc, "N", cos::Object::integer(components));
            cos::dict_set(icc, "Alternate", cos::Object::name(*space));
            number = cos::add_object(document,
                                     cos::Object(cos::new_flate_stream(std::move(icc), profile)));
            profiles.emplace_back(profile, number);
        }
        // Replaces the device space, which lives on as the profile's /Alternate.
        cos::dict_set(dict, "ColorSpace",
                      cos::Object(cos::Array{cos::Object::name("ICCBased"),
                                             cos::Object(cos::Reference{number, 0})}));
    }
    if (image.soft_mask) {
        const std::uint32_t mask = cos::add_object(
            document, cos::Object(cos::new_flate_stream(std::move(image.soft_mask->dictionary),
                                                        image.soft_mask->alpha)));
        // Releases the alpha bytes before the picture itself is compressed.
        image.soft_mask.reset();
        cos::dict_set(dict, "SMask", cos::Object(cos::Reference{mask, 0}));
    }
    // Encoded data is already in the form its /Filter names and goes in as it is; samples are
    // deflated here.
    cos::Stream stream = image.encoded ? cos::new_stream(std::move(dict), std::move(image.data))
                                       : cos::new_flate_stream(std::move(dict), image.data);
    return cos::add_object(document, cos::Object(std::move(stream)));
}

}  // namespace ts::create

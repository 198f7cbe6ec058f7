/*
 * Turns the bytes of a PNG or JPEG into a bounded picture record, and fades light paper out of
 * such a record. decode_signature_image takes its pixels from decode_limited_picture, which
 * checks, decodes, turns upright and shrinks, and hands them to signature_from_pixels, which
 * encodes the PNG and checks its size. make_background_transparent starts from a finished record
 * and ends in the same helper, so both routes obey the same PNG limit. Failures come back as a
 * SignatureImageError, which signature_image_error_text turns into a sentence for the user.
 */
#include "engine/signature_image.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "create/image_export.hpp"
#include "engine/picture_codecs.hpp"

namespace ts::engine {

namespace {

bool starts_with_bytes(std::span<const std::uint8_t> file, std::span<const std::uint8_t> lead) {
    // The size test must come first: std::equal reads as many bytes of the file as the lead has,
    // and a shorter file would be read past its end.
    return file.size() >= lead.size() && std::equal(lead.begin(), lead.end(), file.begin());
}

bool png_or_jpeg(std::span<const std::uint8_t> file) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    return starts_with_bytes(file, kPng) || starts_with_bytes(file, kJpeg);
}

// MuPDF's allocator failing under the decoder's heap limit.
bool heap_exhausted(const std::string& text) {
    // The decoder reports this case only as text, so the match depends on its wording; a message
    // that contains neither phrase is reported as Decode instead of TooLarge.
    return text.find("malloc") != std::string::npos ||
           text.find("out of memory") != std::string::npos;
}

SignatureImageError image_error(SignatureImageError::Kind kind, std::string detail = {}) {
    return {kind, std::move(detail)};
}

// Resizes one channel at a time, because resample_triangle takes a single plane: the channel is
// gathered into `plane`, resized, and written back to every fourth byte of the result.
render::DecodedPicture shrunk(const render::DecodedPicture& picture, std::uint32_t width,
                              std::uint32_t height) {
    const std::size_t count = std::size_t{picture.width} * picture.height;
    render::DecodedPicture out;
    out.width = width;
    out.height = height;
    out.rgba.resize(std::size_t{width} * height * 4);
    cos::Bytes plane(count);
    for (int channel = 0; channel < 4; ++channel) {
        for (std::size_t i = 0; i < count; ++i) plane[i] = picture.rgba[4 * i + channel];
        const cos::Bytes resized =
            create::resample_triangle(plane, picture.width, picture.height, width, height);
        for (std::size_t i = 0; i < resized.size(); ++i) out.rgba[4 * i + channel] = resized[i];
    }
    return out;
}

// The record of straight RGBA pixels already within the picture limits:
// their PNG, refused when it is larger than a picture file may be.
std::expected<SignatureImage, SignatureImageError> signature_from_pixels(std::uint32_t width,
                                                                         std::uint32_t height,
                                                                         cos::Bytes rgba) {
    // Encode before `rgba` is moved into the record below; the PNG is made from these same pixels.
    std::expected<cos::Bytes, std::string> png =
        create::write_rgba_png(width, height, rgba, kSignaturePngLevel);
    if (!png) return std::unexpected(image_error(SignatureImageError::Kind::Decode, png.error()));
    // A small file can still fail here: a noisy JPEG within the byte limit may grow past it once
    // its pixels are stored losslessly.
    if (png->size() > kMaxSignatureFileBytes)
        return std::unexpected(image_error(SignatureImageError::Kind::TooLarge));
    SignatureImage image;
    image.width = width;
    image.height = height;
    image.png = std::make_shared<const cos::Bytes>(std::move(*png));
    image.rgba = std::make_shared<const cos::Bytes>(std::move(rgba));
    return image;
}

}  // namespace

std::string signature_image_error_text(const SignatureImageError& error) {
    switch (error.kind) {
        case SignatureImageError::Kind::UnsupportedType:
            return "Choose a PNG or JPEG image.";
        case SignatureImageError::Kind::TooLarge:
            // The limits are written out as words here, so a change to the constants in the header
            // needs a change to this text as well.
            return "Choose an image smaller than 4 MiB and 32 megapixels (at most 8192 pixels "
                   "per side).";
        case SignatureImageError::Kind::PreviewTooLarge:
            return "This signature image is larger than 4 megapixels (or 4096 pixels per side), "
                   "so it can't be previewed.";
        case SignatureImageError::Kind::Read:
            return "Couldn't read the signature image: " + error.detail;
        case SignatureImageError::Kind::Decode:
            return "Couldn't decode the signature image: " + error.detail;
    }
    return {};
}

std::string signature_image_error_message(SignatureImageError&& error) {
    SignatureImageError taken = std::move(error);
    return signature_image_error_text(taken);
}

std::expected<render::DecodedPicture, SignatureImageError> decode_limited_picture(
    std::span<const std::uint8_t> file) {
    using Kind = SignatureImageError::Kind;
    // Size is judged before type, so an oversized file of another format is reported as TooLarge.
    // A file of exactly 4,194,304 bytes passes.
    if (file.size() > kMaxSignatureFileBytes) return std::unexpected(image_error(Kind::TooLarge));
    if (!png_or_jpeg(file)) return std::unexpected(image_error(Kind::UnsupportedType));
    render::PictureDecode decoded = render::decode_picture(
        file, kMaxSignatureFilePixels, kSignatureDecoderHeap, kMaxSignatureFileSide);
    if (auto* unreadable = std::get_if<render::PictureUnreadable>(&decoded)) {
        // Running out of heap means that the picture is too big for the decoder's budget, so the
        // user gets the size advice rather than a codec message.
        if (heap_exhausted(unreadable->text)) return std::unexpected(image_error(Kind::TooLarge));
        return std::unexpected(image_error(Kind::Decode, unreadable->text));
    }
    auto* picture = std::get_if<render::DecodedPicture>(&decoded);
    if (!picture) return std::unexpected(image_error(Kind::TooLarge));
    // Turn the picture before reading its sides, since a quarter turn swaps width and height.
    render::DecodedPicture upright = upright_picture(std::move(*picture));
    const double w = upright.width, h = upright.height;
    // The stricter of the side limit and the area limit decides. For 5000 × 5000 they give 4096 /
    // 5000 = 0.8192 and 2048 / 5000 = 0.4096, so the result is 2048 × 2048; for 8192 × 100 the
    // side limit gives 0.5, hence 4096 × 50.
    const double k = std::min(kMaxSignatureSide / std::max(w, h),
                              std::sqrt(static_cast<double>(kMaxSignaturePixels) / (w * h)));
    if (k >= 1) return upright;
    // Rounding down keeps the result within the limits, and the floor of 1 keeps a thin picture
    // from vanishing: 8192 × 1 at k = 0.5 becomes 4096 × 1.
    const auto side = [k](double v) {
        return static_cast<std::uint32_t>(std::max(1.0, std::floor(v * k)));
    };
    return shrunk(upright, side(w), side(h));
}

std::expected<SignatureImage, SignatureImageError> decode_signature_image(
    std::span<const std::uint8_t> file) {
    std::expected<render::DecodedPicture, SignatureImageError> picture =
        decode_limited_picture(file);
    if (!picture) return std::unexpected(std::move(picture.error()));
    return signature_from_pixels(picture->width, picture->height, std::move(picture->rgba));
}

std::expected<SignatureImage, SignatureImageError> make_background_transparent(
    const SignatureImage& image, std::uint8_t threshold, std::uint8_t softness) {
    const std::size_t count = std::size_t{image.width} * image.height;
    // Dividing the byte count instead of multiplying `count` avoids overflow. Absent or too few
    // pixels are refused here, before the copy below reads count * 4 bytes.
    if (!image.rgba || image.rgba->size() / 4 < count)
        return std::unexpected(image_error(SignatureImageError::Kind::TooLarge));
    // Softness 0 and 1 both become a divisor of 1, which avoids dividing by zero. Channel values
    // are whole numbers, so a pixel one step darker than the threshold already keeps its full
    // alpha.
    const float soft = softness < 2 ? 1.0f : static_cast<float>(softness);
    // Work on a copy, because the input's pixels are shared and const.
    cos::Bytes rgba(image.rgba->begin(), image.rgba->begin() + count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = rgba.data() + 4 * i;
        const float darkest = std::min({p[0], p[1], p[2]});
        // With threshold 245 and softness 35, a darkest channel of 230 gives 15 / 35 = 0.43, so
        // alpha 255 becomes 109. The old alpha is multiplied, so a second pass over the result
        // would fade it further; to try new settings, start again from the original record.
        const float keep = std::clamp((threshold - darkest) / soft, 0.0f, 1.0f);
        p[3] = static_cast<std::uint8_t>(std::round(static_cast<float>(p[3]) * keep));
    }
    // The size is the input's, already within the limits; the new PNG is
    // checked like a file's. The pixels are kept as computed rather than
    // read back, so that no colour is lost to a decoder's premultiplied
    // alpha.
    return signature_from_pixels(image.width, image.height, std::move(rgba));
}

}  // namespace ts::engine

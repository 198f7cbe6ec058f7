/*
 * Decodes a picture in a MuPDF context that lives for one call. The image's stated size is judged
 * first, then its pixels are decoded, converted to RGB if they are neither grey nor RGB, and
 * widened into a vector that outlives the context. MuPDF errors raised on the way become the
 * unreadable result.
 */
#include "render/picture_decoder.hpp"

extern "C" {
#include <mupdf/fitz.h>
}

#include <algorithm>
#include <utility>

#include "render/decoder_context.hpp"

namespace ts::render {
namespace {

// Grey, grey with alpha, RGB or RGBA samples as RGBA rows from the top.
DecodedPicture rgba_pixels(const fz_pixmap* pixmap) {
    DecodedPicture out;
    out.width = static_cast<std::uint32_t>(pixmap->w);
    out.height = static_cast<std::uint32_t>(pixmap->h);
    const int n = pixmap->n;
    // n counts alpha too: grey with alpha has n = 2 and alpha = 1, leaving one colour.
    const bool grey = n - pixmap->alpha == 1;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    std::uint8_t* to = out.rgba.data();
    for (int y = 0; y < pixmap->h; ++y) {
        // Rows are found by stride, which may be larger than w * n.
        const unsigned char* from = pixmap->samples + static_cast<std::size_t>(y) *
                                                          static_cast<std::size_t>(pixmap->stride);
        for (int x = 0; x < pixmap->w; ++x, from += n, to += 4) {
            to[0] = from[0];
            to[1] = grey ? from[0] : from[1];
            to[2] = grey ? from[0] : from[2];
            to[3] = pixmap->alpha ? from[n - 1] : 255;
            // MuPDF keeps colours premultiplied by alpha; the callers want
            // them straight, as the file holds them.
            if (const unsigned a = to[3]; a != 0 && a != 255) {
                // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
                // The cap stops a colour above its alpha from wrapping past 255, and alpha 0 is
                // skipped as it would divide by zero.
                for (int c = 0; c < 3; ++c)
                    to[c] = static_cast<std::uint8_t>(std::min(255u, (to[c] * 255u + a / 2) / a));
            }
        }
    }
    return out;
}

}  // namespace

PictureDecode decode_picture(std::span<const std::uint8_t> file, std::uint64_t max_pixels,
                             std::size_t heap_limit, std::uint64_t max_side) {
    mupdf::DecoderContext context(heap_limit);
    fz_context* ctx = context.get();
    if (!ctx) return PictureUnreadable{"the image decoder could not start"};
    fz_buffer* buffer = nullptr;
    fz_image* image = nullptr;
    fz_pixmap* decoded = nullptr;
    fz_pixmap* rgb = nullptr;
    PictureDecode result = PictureEmpty{};
    // fz_var keeps these pointers valid after a longjmp, so that the cleanup drops whatever was
    // made before a throw; those still null are ignored.
    fz_var(buffer);
    fz_var(image);
    fz_var(decoded);
    fz_var(rgb);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, file.data(), file.size());
        image = fz_new_image_from_buffer(ctx, buffer);
        // A negative side becomes 0 instead of a huge unsigned number. Both sides come from int,
        // so w * h cannot overflow 64 bits.
        const std::uint64_t w = image->w > 0 ? static_cast<std::uint64_t>(image->w) : 0;
        const std::uint64_t h = image->h > 0 ? static_cast<std::uint64_t>(image->h) : 0;
        if (w == 0 || h == 0) {
            result = PictureEmpty{};
        } else if (w * h > max_pixels || w > max_side || h > max_side) {
            result = PictureTooLarge{w, h};
        } else {
            decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
            const int colours = decoded->n - decoded->alpha;
            // Grey and RGB pixels are widened here, outside the decoder's
            // heap, so that a picture near the pixel limit fits it.
            if (colours != 1 && colours != 3) {
                rgb = fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr,
                                        fz_default_color_params, 1);
            }
            // `rgb` is null unless a conversion was needed, for example from four-colour CMYK.
            DecodedPicture picture = rgba_pixels(rgb ? rgb : decoded);
            picture.orientation = fz_image_orientation(ctx, image);
            result = std::move(picture);
        }
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, rgb);
        fz_drop_pixmap(ctx, decoded);
        fz_drop_image(ctx, image);
        fz_drop_buffer(ctx, buffer);
    }
    // Replaces any earlier result. The message is copied into a string, as the context holding it
    // ends with this call.
    fz_catch(ctx) { result = PictureUnreadable{fz_caught_message(ctx)}; }
    return result;
}

}  // namespace ts::render

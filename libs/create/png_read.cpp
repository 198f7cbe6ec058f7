/*
 * Decodes a PNG held in memory into 8-bit grey or RGB samples, with transparency split off into a
 * soft mask. libpng is driven inside one function that holds the setjmp point; its errors jump
 * back there, and the message travels out through the same reading state that feeds it bytes. The
 * caller owns the handles, buffers and result, turns each failed outcome into an error text, and
 * otherwise separates colour from alpha.
 */
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>
#include <string>

#include "create/image_readers.hpp"

namespace ts::create {

namespace {

// libpng's own allocations (chunk buffers, its row buffers) stop here.
constexpr png_alloc_size_t kPngDecoderMemory = 64u << 20;

// Serves as both the read pointer and the error pointer of libpng; `at` never passes the end of
// `file`.
struct PngReading {
    std::span<const std::uint8_t> file;
    std::size_t at = 0;
    std::string error;
};

void png_read_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* reading = static_cast<PngReading*>(png_get_io_ptr(png));
    // Since `at` stays within the file, the subtraction cannot wrap. png_error does not return, so
    // a short read copies nothing.
    if (reading->file.size() - reading->at < length) png_error(png, "the PNG file is truncated");
    std::copy_n(reading->file.data() + reading->at, length, out);
    reading->at += length;
}

// libpng requires its error handler not to return. The text is stored in `reading` first, because
// that outlives the jump to setjmp in run_png_decoder.
[[noreturn]] void png_fail(png_structp png, png_const_charp message) {
    static_cast<PngReading*>(png_get_error_ptr(png))->error = message ? message : "bad PNG file";
    png_longjmp(png, 1);
}

void png_quiet(png_structp, png_const_charp) {}

struct PngHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Runs on each way out of prepare_png, also when one of the two structs was never made.
    ~PngHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

enum class PngOutcome { Done, Failed, TooLarge, NoMemory, Palette };

// Everything that a jump out of libpng may skip lives in `handles`,
// `reading` and `image`, outside this frame.
PngOutcome run_png_decoder(PngHandles& handles, PngReading& reading, PreparedImage& image,
                           cos::Bytes& pixels, std::vector<png_bytep>& rows, int& channels,
                           bool& alpha) {
    png_structp png = handles.png;
    png_infop info = handles.info;
    // Must come before the libpng calls below, which may fail. A later jump lands here with a
    // non-zero value, and the caller finds the message in `reading`.
    if (setjmp(png_jmpbuf(png))) return PngOutcome::Failed;
    png_set_read_fn(png, &reading, png_read_bytes);
    png_set_chunk_malloc_max(png, kPngDecoderMemory);
    png_read_info(png, info);
    // Palette entries become RGB, grey below 8 bits becomes 8, and a tRNS chunk becomes an alpha
    // channel; strip_16 keeps the high byte, so 0xABCD becomes 0xAB. png_read_update_info must
    // follow, as the channel count and row size read below describe the converted rows.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    image.width = width;
    image.height = height;
    png_uint_32 x_res = 0, y_res = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x_res, &y_res, &unit) && unit == PNG_RESOLUTION_METER &&
        x_res != 0 && y_res != 0) {
        // pHYs counts pixels per metre: 11811 × 0.0254 = 299.9994 dpi. Without a usable value the
        // default of 72 stays.
        image.x_dpi = x_res * 0.0254;
        image.y_dpi = y_res * 0.0254;
    }
    png_charp profile_name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profile_length = 0;
    if (png_get_iCCP(png, info, &profile_name, &compression, &profile, &profile_length) &&
        profile && profile_length > 0) {
        image.icc_profile = cos::Bytes(profile, profile + profile_length);
    }
    const int colour_type = png_get_color_type(png, info);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) return PngOutcome::Palette;
    channels = png_get_channels(png, info);
    alpha = (colour_type & PNG_COLOR_MASK_ALPHA) != 0;
    const std::uint64_t row_bytes = png_get_rowbytes(png, info);
    // Dividing the limit instead of multiplying the size avoids overflow, and the check comes
    // before the buffer is allocated.
    if (height != 0 && row_bytes > kMaxDecodedImageBytes / height) return PngOutcome::TooLarge;
    try {
        pixels.resize(row_bytes * height);
    } catch (const std::bad_alloc&) {
        return PngOutcome::NoMemory;
    }
    try {
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        return PngOutcome::NoMemory;
    }
    // An interlaced file is read in several passes over the same rows, so png_read_image needs the
    // whole table of row pointers at once.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + y * row_bytes;
    png_read_image(png, rows.data());
    return PngOutcome::Done;
}

}  // namespace

std::expected<PreparedImage, std::string> prepare_png(std::span<const std::uint8_t> file) {
    PngReading reading{file, 0, {}};
    PngHandles handles;
    handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, png_fail, png_quiet);
    if (!handles.png) return std::unexpected("not enough memory for this image");
    handles.info = png_create_info_struct(handles.png);
    if (!handles.info) return std::unexpected("not enough memory for this image");
    PreparedImage image;
    cos::Bytes pixels;
    std::vector<png_bytep> rows;
    int channels = 0;
    bool alpha = false;
    switch (run_png_decoder(handles, reading, image, pixels, rows, channels, alpha)) {
        case PngOutcome::Done:
            break;
        case PngOutcome::Failed:
            return std::unexpected(reading.error.empty() ? "bad PNG file" : reading.error);
        case PngOutcome::TooLarge:
            return std::unexpected("image too large");
        case PngOutcome::NoMemory:
            return std::unexpected("not enough memory for this image");
        case PngOutcome::Palette:
            return std::unexpected("unexpected palette output");
    }
    // Two channels are grey and alpha, four are RGB and alpha, so `colours` is 1 or 3.
    const std::size_t colours = alpha ? channels - 1 : channels;
    const std::size_t count = std::size_t{image.width} * image.height;
    cos::dict_set(image.dictionary, "ColorSpace",
                  cos::Object::name(colours == 1 ? "DeviceGray" : "DeviceRGB"));
    cos::dict_set(image.dictionary, "BitsPerComponent", cos::Object::integer(8));
    if (!alpha) {
        image.data = std::move(pixels);
        return image;
    }
    cos::Bytes alpha_bytes;
    try {
        image.data.resize(count * colours);
        alpha_bytes.resize(count);
    } catch (const std::bad_alloc&) {
        return std::unexpected("not enough memory for this image");
    }
    bool opaque = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* from = pixels.data() + i * channels;
        std::copy_n(from, colours, image.data.data() + i * colours);
        alpha_bytes[i] = from[colours];
        opaque = opaque && from[colours] == 255;
    }
    // A mask that is 255 throughout would change nothing, so it is dropped.
    if (!opaque) image.soft_mask = soft_mask_of(image.width, image.height, std::move(alpha_bytes));
    return image;
}

}  // namespace ts::create

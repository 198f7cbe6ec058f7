/*
 * Reads the pages of a TIFF held in memory through libtiff and passes each on as an image ready
 * for a PDF. libtiff gets at the bytes through callbacks that share one source record, which holds
 * the read position and the first error message. For each page the tags are read and checked
 * first, then the strips or tiles are decoded into one buffer, and the samples are brought to 1 or
 * 8 bits with black as zero for grey. Images with alpha take a separate route as RGBA. The pages
 * go to the sink one at a time, so a later page can fail after earlier ones were delivered.
 */
#include <fmt/format.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "create/image_readers.hpp"

namespace ts::create {

namespace {

// Strip and tile buffers, and every allocation of libtiff's own.
constexpr tmsize_t kTiffIntermediateLimit = 134'217'728;

// The state behind libtiff's callbacks, passed both as the client handle and as the error
// handler's user data. It only views the file's bytes, which must outlive the open TIFF.
struct TiffSource {
    std::span<const std::uint8_t> file;
    // May lie past the end after a seek; the read callback checks for that.
    toff_t at = 0;
    // The first message since it was last cleared; empty means libtiff reported no error.
    std::string error;
};

// Copies what is left when fewer bytes remain than were asked for, and returns 0 at or past the
// end. Testing the position first keeps the subtraction below from wrapping around.
tmsize_t tiff_read_proc(thandle_t handle, void* out, tmsize_t size) {
    auto* source = static_cast<TiffSource*>(handle);
    if (size <= 0 || source->at >= source->file.size()) return 0;
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(size), source->file.size() - source->at);
    std::copy_n(source->file.data() + source->at, count, static_cast<std::uint8_t*>(out));
    source->at += count;
    return static_cast<tmsize_t>(count);
}

// The file is opened for reading, but libtiff wants a write procedure all the same; this one
// writes nothing.
tmsize_t tiff_write_proc(thandle_t, void*, tmsize_t) { return 0; }

// SEEK_SET keeps the base of 0. The offset is unsigned, so a step backwards arrives as a huge
// number and comes out right by wrapping around: 10 plus the wrapped form of -4 is 6.
toff_t tiff_seek_proc(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = source->at;
    if (whence == SEEK_END) base = source->file.size();
    source->at = base + offset;
    return source->at;
}

// Nothing to close, as the bytes belong to the caller.
int tiff_close_proc(thandle_t) { return 0; }
toff_t tiff_size_proc(thandle_t handle) { return static_cast<TiffSource*>(handle)->file.size(); }

// Keeps the first message only, since later ones are often consequences of it, and cuts it to 511
// characters. Returning 1 tells libtiff the error is handled, so its global handler doesn't print
// it as well.
int tiff_error_proc(TIFF*, void* user, const char*, const char* format, va_list args) {
    auto* source = static_cast<TiffSource*>(user);
    if (source->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        source->error = text;
    }
    return 1;
}

// Drops warnings: they don't end up in the error text, so they can't make a page fail.
int tiff_warning_proc(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct TiffOptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// The layouts told apart by photometric tag and sample count. Palette, YCbCr and Other exist only
// to be named in a refusal.
enum class TiffColour { Gray, GrayA, Rgb, Rgba, Cmyk, Palette, YCbCr, Other };

std::string tiff_colour_name(TiffColour colour, std::uint16_t bits, std::uint16_t photometric) {
    switch (colour) {
        case TiffColour::Gray:
            return fmt::format("Gray({})", bits);
        case TiffColour::GrayA:
            return fmt::format("GrayA({})", bits);
        case TiffColour::Rgb:
            return fmt::format("RGB({})", bits);
        case TiffColour::Rgba:
            return fmt::format("RGBA({})", bits);
        case TiffColour::Cmyk:
            return fmt::format("CMYK({})", bits);
        case TiffColour::Palette:
            return fmt::format("Palette({})", bits);
        case TiffColour::YCbCr:
            return fmt::format("YCbCr({})", bits);
        case TiffColour::Other:
            break;
    }
    // Falls through to here for Other and gives the raw tag value, such as "Photometric2(8)" for
    // RGB with five samples.
    return fmt::format("Photometric{}({})", photometric, bits);
}

// The resolution in dots per inch, with 72 in place of a value that isn't finite or comes out
// below 1. Per centimetre, 118.11 × 2.54 gives about 300.
double tiff_resolution(TIFF* tiff, ttag_t tag, bool centimetres) {
    // TIFFGetField takes variable arguments and writes a float for these tags, so the variable
    // must be a float although the result is a double.
    float value = 0;
    double dpi = TIFFGetField(tiff, tag, &value) == 1 && std::isfinite(value) && value != 0
                     ? static_cast<double>(value)
                     : 72.0;
    if (centimetres) dpi *= 2.54;
    return std::isfinite(dpi) && dpi >= 1 ? dpi : 72.0;
}

// Prefers libtiff's own message, which tells more than the general one.
std::string tiff_failure(TiffSource& source, const char* fallback) {
    return source.error.empty() ? std::string(fallback) : source.error;
}

// The image's samples row after row, rows of ⌈width × samples × bits ÷ 8⌉
// bytes, read strip by strip or tile by tile.
std::expected<cos::Bytes, std::string> read_tiff_samples(TIFF* tiff, TiffSource& source,
                                                         std::uint32_t width, std::uint32_t height,
                                                         std::uint64_t row_bytes) {
    cos::Bytes samples;
    try {
        // The product can't overflow: prepare_tiff_page has already compared row_bytes with the
        // size limit divided by the height.
        samples.resize(row_bytes * height);
    } catch (const std::bad_alloc&) {
        return std::unexpected("not enough memory for this image");
    }
    if (!TIFFIsTiled(tiff)) {
        const tmsize_t strip_size = TIFFStripSize(tiff);
        std::uint32_t rows_per_strip = 0;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
        if (strip_size <= 0 || strip_size > kTiffIntermediateLimit || rows_per_strip == 0)
            return std::unexpected(tiff_failure(source, "the TIFF strips are damaged"));
        const std::uint32_t strips = TIFFNumberOfStrips(tiff);
        for (std::uint32_t strip = 0; strip < strips; ++strip) {
            // Widened to 64 bits because rows_per_strip may be the tag's default, the largest
            // 32-bit number, which means one strip for the whole image.
            const std::uint64_t first_row = std::uint64_t{strip} * rows_per_strip;
            // Surplus strips in the file would start below the image, and their offset would lie
            // past the buffer.
            if (first_row >= height) break;
            const std::uint64_t offset = first_row * row_bytes;
            // The last strip may be short. With 100 rows in strips of 64, the second starts at row
            // 64 and has room for only 36 rows, so libtiff is told to write no more than that.
            const tmsize_t room = static_cast<tmsize_t>(std::min<std::uint64_t>(
                samples.size() - offset, static_cast<std::uint64_t>(strip_size)));
            if (TIFFReadEncodedStrip(tiff, strip, samples.data() + offset, room) < 0)
                return std::unexpected(tiff_failure(source, "the TIFF data could not be read"));
        }
        return samples;
    }
    std::uint32_t tile_width = 0, tile_height = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tile_width);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tile_height);
    const tmsize_t tile_size = TIFFTileSize(tiff);
    const tmsize_t tile_row = TIFFTileRowSize(tiff);
    if (tile_width == 0 || tile_height == 0 || tile_size <= 0 ||
        tile_size > kTiffIntermediateLimit || tile_row <= 0)
        return std::unexpected(tiff_failure(source, "the TIFF tiles are damaged"));
    cos::Bytes tile(static_cast<std::size_t>(tile_size));
    // Recovered from the padded row length: 17 one-bit pixels take 3 bytes, and 24 / 17 gives 1.
    // Below 8 pixels the padding can make it too large (8 / 3 gives 2), but such an image has only
    // the tile column at x = 0, where the factor doesn't matter.
    const std::uint64_t bits_per_pixel = row_bytes * 8 / std::max<std::uint32_t>(width, 1);
    for (std::uint32_t y = 0; y < height; y += tile_height) {
        for (std::uint32_t x = 0; x < width; x += tile_width) {
            if (TIFFReadTile(tiff, tile.data(), x, y, 0, 0) < 0)
                return std::unexpected(tiff_failure(source, "the TIFF data could not be read"));
            // Tile widths are multiples of 16, so a tile starts on a byte.
            const std::uint64_t column = std::uint64_t{x} * bits_per_pixel / 8;
            // Tiles at the right edge reach past the image; only the bytes that belong to the row
            // are copied.
            const std::uint64_t bytes =
                std::min<std::uint64_t>(static_cast<std::uint64_t>(tile_row), row_bytes - column);
            // The same at the lower edge, where the rows of the tile below the image are skipped.
            for (std::uint32_t r = 0; r < tile_height && y + r < height; ++r) {
                std::copy_n(tile.data() + std::size_t{r} * static_cast<std::size_t>(tile_row),
                            bytes, samples.data() + (std::uint64_t{y} + r) * row_bytes + column);
            }
        }
    }
    return samples;
}

// One page of the open TIFF.
std::expected<PreparedImage, std::string> prepare_tiff_page(TIFF* tiff, TiffSource& source) {
    std::uint32_t width = 0, height = 0;
    // The types have to match what libtiff writes for each tag, because the getters take variable
    // arguments and can't convert.
    std::uint16_t bits = 1, samples_per_pixel = 1, photometric = 0, planar = PLANARCONFIG_CONTIG,
                  sample_format = SAMPLEFORMAT_UINT, compression = COMPRESSION_NONE, unit = 2;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples_per_pixel);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sample_format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // This tag has no default to fall back on, so a page without it is refused.
    if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1)
        return std::unexpected(tiff_failure(source, "the TIFF image has no colour type"));
    // Also guards the division by the height in the size check below.
    if (width == 0 || height == 0) return std::unexpected("no image size");

    if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG) {
        // libtiff's JPEG codec converts such pages to RGB itself.
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        photometric = PHOTOMETRIC_RGB;
    }
    TiffColour colour = TiffColour::Other;
    const bool grey =
        photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    // A combination that matches none of these lines, such as RGB with five samples, stays Other
    // and is refused by name below.
    if (grey && samples_per_pixel == 1) colour = TiffColour::Gray;
    if (grey && samples_per_pixel == 2) colour = TiffColour::GrayA;
    if (photometric == PHOTOMETRIC_RGB && samples_per_pixel == 3) colour = TiffColour::Rgb;
    if (photometric == PHOTOMETRIC_RGB && samples_per_pixel == 4) colour = TiffColour::Rgba;
    if (photometric == PHOTOMETRIC_SEPARATED && samples_per_pixel == 4) colour = TiffColour::Cmyk;
    if (photometric == PHOTOMETRIC_PALETTE) colour = TiffColour::Palette;
    if (photometric == PHOTOMETRIC_YCBCR) colour = TiffColour::YCbCr;

    // Depths of 2 to 7 bits pass here and are refused further down with a clearer message: 4-bit
    // grey is reported as "Gray(4)", while 12 bits stop at this line.
    if (sample_format != SAMPLEFORMAT_UINT || bits == 0 || (bits > 8 && bits != 16))
        return std::unexpected("this TIFF sample format isn't supported");
    const bool supported =
        (colour == TiffColour::Gray && (bits == 1 || bits == 8 || bits == 16)) ||
        (colour != TiffColour::Gray && colour != TiffColour::Palette &&
         colour != TiffColour::YCbCr && colour != TiffColour::Other && (bits == 8 || bits == 16));
    // Separate planes are accepted for a single sample only, where they are the same as
    // interleaved data; the reader copies strips and tiles as whole pixels.
    if (!supported || (planar != PLANARCONFIG_CONTIG && samples_per_pixel > 1)) {
        return std::unexpected(fmt::format("{} TIFF images aren't supported yet",
                                           tiff_colour_name(colour, bits, photometric)));
    }

    // Rounded up to whole bytes: 10 one-bit pixels take 2. The 64-bit width keeps the product from
    // overflowing.
    const std::uint64_t row_bytes = (std::uint64_t{width} * samples_per_pixel * bits + 7) / 8;
    // Dividing the limit instead of multiplying the sizes keeps the test itself from overflowing.
    if (row_bytes > kMaxDecodedImageBytes / height) return std::unexpected("image too large");
    auto decoded = read_tiff_samples(tiff, source, width, height, row_bytes);
    if (!decoded) return std::unexpected(decoded.error());
    cos::Bytes samples = std::move(*decoded);
    if (bits == 16) {
        // libtiff hands 16-bit samples over in the machine's byte order.
        const std::size_t count = samples.size() / 2;
        // Keeps the high byte of each sample, so 0xABCD becomes 0xAB. Working in place is possible
        // because the write at i never gets ahead of the read at 2i.
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t value = 0;
            std::memcpy(&value, samples.data() + 2 * i, 2);
            samples[i] = static_cast<std::uint8_t>(value >> 8);
        }
        samples.resize(count);
        samples.shrink_to_fit();
    }
    // White-is-zero pages (most fax scans) are stored inverted.
    if (photometric == PHOTOMETRIC_MINISWHITE) {
        if (colour == TiffColour::Gray) {
            // Works for every depth left here: in 1-bit data one byte inverts eight pixels at
            // once.
            for (std::uint8_t& b : samples) b = static_cast<std::uint8_t>(~b);
        } else {
            // Grey and alpha alternate, so only the even bytes are inverted and alpha keeps its
            // meaning.
            for (std::size_t i = 0; i + 1 < samples.size(); i += 2) samples[i] = ~samples[i];
        }
    }

    const bool centimetres = unit == RESUNIT_CENTIMETER;
    const double x_dpi = tiff_resolution(tiff, TIFFTAG_XRESOLUTION, centimetres);
    const double y_dpi = tiff_resolution(tiff, TIFFTAG_YRESOLUTION, centimetres);
    if (colour == TiffColour::GrayA) {
        samples.resize(samples.size() & ~std::size_t{1});
        cos::Bytes rgba(samples.size() * 2);
        // Each pair becomes four bytes with the grey repeated: (0x40, 0x80) turns into 0x40, 0x40,
        // 0x40, 0x80.
        for (std::size_t i = 0, o = 0; i < samples.size(); i += 2, o += 4) {
            rgba[o] = rgba[o + 1] = rgba[o + 2] = samples[i];
            rgba[o + 3] = samples[i + 1];
        }
        // Frees the grey samples before the next step, so they and the RGBA copy, twice as large,
        // aren't held together any longer than needed.
        samples = cos::Bytes();
        return prepare_rgba_image(std::move(rgba), width, height, x_dpi, y_dpi);
    }
    if (colour == TiffColour::Rgba)
        return prepare_rgba_image(std::move(samples), width, height, x_dpi, y_dpi);
    PreparedImage image;
    // Only Gray, Rgb and Cmyk are left at this point, so the last branch stands for CMYK alone.
    const char* space = colour == TiffColour::Gray  ? "DeviceGray"
                        : colour == TiffColour::Rgb ? "DeviceRGB"
                                                    : "DeviceCMYK";
    cos::dict_set(image.dictionary, "ColorSpace", cos::Object::name(space));
    // 16-bit samples were cut to 8 above, which leaves 1 and 8 as the possible depths.
    cos::dict_set(image.dictionary, "BitsPerComponent", cos::Object::integer(bits == 1 ? 1 : 8));
    image.data = std::move(samples);
    image.width = width;
    image.height = height;
    image.x_dpi = x_dpi;
    image.y_dpi = y_dpi;
    return image;
}

}  // namespace

std::expected<void, std::string> for_each_tiff_image(
    std::span<const std::uint8_t> file, const std::function<bool(PreparedImage&&)>& sink) {
    // Declared before the handles so that it is destroyed after them: libtiff may still use the
    // callbacks while it closes.
    TiffSource source{file, 0, {}};
    std::unique_ptr<TIFFOpenOptions, TiffOptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) return std::unexpected("not enough memory for this image");
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kTiffIntermediateLimit);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), tiff_error_proc, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), tiff_warning_proc, &source);
    // In the mode, "r" opens for reading and "m" turns memory mapping off, which is why the two
    // mapping procedures can be null.
    std::unique_ptr<TIFF, TiffCloser> tiff(
        TIFFClientOpenExt("image", "rm", &source, tiff_read_proc, tiff_write_proc, tiff_seek_proc,
                          tiff_close_proc, tiff_size_proc, nullptr, nullptr, options.get()));
    if (!tiff) return std::unexpected(tiff_failure(source, "not a readable TIFF file"));
    while (true) {
        auto image = prepare_tiff_page(tiff.get(), source);
        if (!image) return std::unexpected(image.error());
        // A sink that returns false ends the reading early, and that counts as success.
        if (!sink(std::move(*image))) return {};
        // A message left over from the page just delivered must not be taken for a failure of the
        // step to the next one.
        source.error.clear();
        // Returns 0 both after the last page and for a damaged directory; only a recorded error
        // tells the two apart.
        if (!TIFFReadDirectory(tiff.get())) {
            if (!source.error.empty()) return std::unexpected(source.error);
            return {};
        }
    }
}

}  // namespace ts::create

/*
 * Turns premultiplied pixels into PNG, JPEG and TIFF bytes, and turns decoded pictures upright.
 * Each encoder first refuses a buffer too small for the stated size, then cuts off surplus pixels
 * and converts the rest: PNG gets straight alpha, while JPEG and TIFF get three channels flattened
 * over white. For TIFF, libtiff writes through the callbacks below into a buffer in memory, and
 * the resolution is patched into those bytes after the handle is closed. Refusals and failures
 * come back as text for the caller.
 */
#include "engine/picture_codecs.hpp"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "create/image_export.hpp"
#include "filters/jpeg_encode.hpp"

namespace ts::engine {

namespace {

// Divides instead of multiplying, so a huge width and height can't overflow: 10 pixels for 4 × 4
// give 10 / 4 = 2, less than 4, and are refused. A zero side is refused first, which also protects
// the division by width here and in encode_tiff. Surplus pixels are accepted.
bool holds_pixels(std::uint32_t width, std::uint32_t height, std::size_t count) {
    return width != 0 && height != 0 && count / width >= height;
}

// The growing file libtiff writes into, with its write position.
struct TiffMemoryFile {
    cos::Bytes bytes;
    std::uint64_t at = 0;
};

tmsize_t tiff_memory_read(thandle_t handle, void* to, tmsize_t size) {
    auto* file = static_cast<TiffMemoryFile*>(handle);
    // At or past the end the answer is 0 bytes; this check also keeps the unsigned subtraction
    // below from wrapping.
    if (size < 0 || file->at >= file->bytes.size()) return 0;
    const std::uint64_t n =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(size), file->bytes.size() - file->at);
    std::memcpy(to, file->bytes.data() + file->at, n);
    file->at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t tiff_memory_write(thandle_t handle, void* from, tmsize_t size) {
    auto* file = static_cast<TiffMemoryFile*>(handle);
    if (size < 0) return 0;
    const auto n = static_cast<std::uint64_t>(size);
    // Grows the buffer just when the write passes its end. A write at an earlier position replaces
    // bytes in place, which libtiff needs when it goes back to fill in the directory offset.
    if (file->at + n > file->bytes.size()) file->bytes.resize(file->at + n);
    std::memcpy(file->bytes.data() + file->at, from, n);
    file->at += n;
    return size;
}

toff_t tiff_memory_seek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<TiffMemoryFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = file->at;
    if (whence == SEEK_END) base = file->bytes.size();
    // SEEK_SET leaves the base at 0. A negative offset arrives as a large unsigned number, and the
    // wrapping addition still lands on the right position. Seeking past the end doesn't grow the
    // buffer; the next write does.
    file->at = base + offset;
    return file->at;
}

// Nothing to release: the buffer belongs to encode_tiff, which still reads it after the close.
int tiff_memory_close(thandle_t) { return 0; }

toff_t tiff_memory_size(thandle_t handle) {
    return static_cast<TiffMemoryFile*>(handle)->bytes.size();
}

// A result of 0 tells libtiff that mapping is unavailable, so it uses the read callback.
int tiff_memory_map(thandle_t, void**, toff_t*) { return 0; }

void tiff_memory_unmap(thandle_t, void*, toff_t) {}

// Works from the highest byte down: the bytes 2C 01 with size 2 give 0x012C, or 300. There is no
// bounds check, so the caller must have checked that at + size lies within the bytes.
std::uint32_t read_le(const cos::Bytes& bytes, std::uint64_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes[at + i];
    return v;
}

// libtiff stores a resolution as the rational it finds closest to a float;
// the file states hundredths, so both resolutions are set to numerator / 100
// in place.
bool set_resolution_rationals(cos::Bytes& tiff, std::uint32_t numerator) {
    // The header takes 8 bytes, the last four being the offset of the first directory. The
    // byte-order mark isn't examined; the function relies on encode_tiff opening the file as
    // little-endian.
    if (tiff.size() < 8) return false;
    const std::uint64_t ifd = read_le(tiff, 4, 4);
    if (ifd + 2 > tiff.size()) return false;
    const std::uint32_t entries = read_le(tiff, ifd, 2);
    // A directory is a 2-byte count followed by 12-byte entries. The sum is done in 64 bits so
    // that a large offset can't wrap past the check.
    if (ifd + 2 + std::uint64_t{entries} * 12 > tiff.size()) return false;
    int set = 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = ifd + 2 + std::uint64_t{i} * 12;
        const std::uint32_t tag = read_le(tiff, entry, 2);
        if (tag != TIFFTAG_XRESOLUTION && tag != TIFFTAG_YRESOLUTION) continue;
        // A rational takes 8 bytes and doesn't fit the entry's 4-byte value field, so that field
        // holds the offset of the numerator and denominator.
        const std::uint64_t value = read_le(tiff, entry + 8, 4);
        if (read_le(tiff, entry + 2, 2) != TIFF_RATIONAL || value + 8 > tiff.size()) return false;
        // Low byte first: 74473 is 0x000122E9 and becomes E9 22 01 00, followed by 64 00 00 00 for
        // the denominator 100.
        for (int b = 0; b < 4; ++b) {
            tiff[value + b] = static_cast<std::uint8_t>(numerator >> (8 * b));
            tiff[value + 4 + b] = static_cast<std::uint8_t>(100u >> (8 * b));
        }
        ++set;
    }
    // Both resolutions must have been found and patched; one alone counts as a failure.
    return set == 2;
}

// Lets every early return in encode_tiff close the libtiff handle.
struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

}  // namespace

cos::Bytes unpremultiplied_rgba(std::span<const render::Rgba> pixels) {
    cos::Bytes out(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const render::Rgba p = pixels[i];
        std::uint8_t* to = out.data() + 4 * i;
        to[0] = p.r, to[1] = p.g, to[2] = p.b, to[3] = p.a;
        // Alpha 0 would divide by zero and alpha 255 changes nothing. Otherwise the division
        // rounds to nearest: 64 at alpha 128 gives (64 × 255 + 64) / 128 = 128. The cap catches a
        // channel larger than its alpha.
        if (p.a == 0 || p.a == 255) continue;
        for (int c = 0; c < 3; ++c)
            to[c] = static_cast<std::uint8_t>(std::min(255u, (to[c] * 255u + p.a / 2u) / p.a));
    }
    return out;
}

cos::Bytes rgb_over_white(std::span<const render::Rgba> pixels) {
    cos::Bytes out(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const render::Rgba p = pixels[i];
        // The colour already carries its alpha, so white adds just the uncovered part: at alpha
        // 128 the lift is 127, and 64 becomes 191.
        const unsigned lift = 255u - p.a;
        out[3 * i] = static_cast<std::uint8_t>(std::min(255u, p.r + lift));
        out[3 * i + 1] = static_cast<std::uint8_t>(std::min(255u, p.g + lift));
        out[3 * i + 2] = static_cast<std::uint8_t>(std::min(255u, p.b + lift));
    }
    return out;
}

std::expected<cos::Bytes, std::string> encode_png(std::uint32_t width, std::uint32_t height,
                                                  std::span<const render::Rgba> pixels) {
    if (!holds_pixels(width, height, pixels.size()))
        return std::unexpected("the picture is smaller than its size");
    return create::write_rgba_png(width, height,
                                  unpremultiplied_rgba(pixels.first(std::size_t{width} * height)));
}

std::expected<cos::Bytes, std::string> encode_jpeg(std::uint32_t width, std::uint32_t height,
                                                   std::span<const render::Rgba> pixels,
                                                   std::uint8_t quality, double resolution) {
    if (!holds_pixels(width, height, pixels.size()))
        return std::unexpected("the picture is smaller than its size");
    const int clamped_quality = std::clamp<int>(quality, 1, 100);
    // std::clamp passes NaN through, and converting NaN to an integer is undefined, so it becomes
    // 0 first. The density field has 16 bits, hence the limit of 65535; 744.7272 is stored as 745.
    const double rounded = std::isnan(resolution) ? 0.0 : std::round(resolution);
    const auto density = static_cast<std::uint16_t>(std::clamp(rounded, 0.0, 65535.0));
    const cos::Bytes rgb = rgb_over_white(pixels.first(std::size_t{width} * height));
    std::optional<cos::Bytes> jpeg = filters::encode_jpeg_samples(
        rgb, 3, width, height, clamped_quality, filters::JpegDensity{1, density, density});
    if (!jpeg) return std::unexpected("the picture could not be encoded as JPEG");
    return std::move(*jpeg);
}

std::expected<cos::Bytes, std::string> encode_tiff(std::uint32_t width, std::uint32_t height,
                                                   std::span<const render::Rgba> pixels,
                                                   double resolution) {
    if (!holds_pixels(width, height, pixels.size()))
        return std::unexpected("the picture is smaller than its size");
    const cos::Bytes rgb = rgb_over_white(pixels.first(std::size_t{width} * height));
    // Declared before the handle and so destroyed after it: closing on an early return can still
    // call back into this buffer.
    TiffMemoryFile file;
    // The "l" in the mode forces little-endian output on every host, which
    // set_resolution_rationals depends on.
    std::unique_ptr<TIFF, TiffClose> tiff(TIFFClientOpen(
        "page.tif", "wl", &file, tiff_memory_read, tiff_memory_write, tiff_memory_seek,
        tiff_memory_close, tiff_memory_size, tiff_memory_map, tiff_memory_unmap));
    if (!tiff) return std::unexpected("the TIFF writer could not start");
    // Strips hold about 1,000,000 bytes before compression, rounded up to whole rows: width 1000
    // gives 1,002,999 / 3000 = 334 rows. Above 333,333 a single row already exceeds that, and the
    // branch also keeps 3 * width from overflowing 32 bits.
    const std::uint32_t rows_per_strip =
        width > 333'333 ? 1 : static_cast<std::uint32_t>((1'000'000 + 3 * width - 1) / (3 * width));
    // Hundredths of an inch, as a rational over 100.
    const double hundredths = std::isnan(resolution) ? 0.0 : std::round(resolution * 100.0);
    const double numerator = std::clamp(hundredths, 0.0, 4'294'967'295.0);
    // This float is a placeholder for libtiff; the exact numerator is patched in at the end.
    const auto dpi = static_cast<float>(numerator / 100.0);
    TIFF* t = tiff.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_NONE);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rows_per_strip);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, dpi);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, dpi);
    const std::size_t row = std::size_t{width} * 3;
    std::vector<std::uint8_t> line(row);
    for (std::uint32_t y = 0; y < height; ++y) {
        // TIFFWriteScanline takes a writable buffer and rgb is const, so each row is copied out
        // first.
        std::memcpy(line.data(), rgb.data() + y * row, row);
        if (TIFFWriteScanline(t, line.data(), y, 0) < 0)
            return std::unexpected("the picture could not be written as TIFF");
    }
    if (!TIFFWriteDirectory(t)) return std::unexpected("the picture could not be written as TIFF");
    // Closing comes before patching, because libtiff may still write through its pointer to the
    // buffer until then.
    tiff.reset();
    if (!set_resolution_rationals(file.bytes, static_cast<std::uint32_t>(numerator)))
        return std::unexpected("the picture could not be written as TIFF");
    return std::move(file.bytes);
}

// Codes 1 to 4 mean 0 to 3 quarter turns counter-clockwise, and 5 to 8 the same turns after a
// left-right mirror. This is not the EXIF numbering, where 2 is a mirror. Other codes leave the
// pixels alone. The tag is cleared in each case, so a second call changes nothing. The caller must
// supply rgba with width × height × 4 bytes, as the copying doesn't check it.
render::DecodedPicture upright_picture(render::DecodedPicture picture) {
    const std::uint8_t code = picture.orientation;
    picture.orientation = 0;
    if (code <= 1 || code > 8) return picture;
    const bool mirrored = code >= 5;
    const int turns = (code - 1) % 4;  // quarter turns counter-clockwise
    const std::uint32_t w = picture.width, h = picture.height;
    const bool swapped = turns % 2 == 1;
    const std::uint32_t nw = swapped ? h : w, nh = swapped ? w : h;
    std::vector<std::uint8_t> out(picture.rgba.size());
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            // The mirror is applied to the source column first and the turns then work on sx; the
            // other order would give a different picture for odd turns.
            const std::uint32_t sx = mirrored ? w - 1 - x : x;
            std::uint32_t tx = sx, ty = y;
            // One counter-clockwise quarter turn of a w × h picture moves
            // (x, y) to (y, w − 1 − x).
            if (turns == 1) tx = y, ty = w - 1 - sx;
            if (turns == 2) tx = w - 1 - sx, ty = h - 1 - y;
            // In a 32 × 16 picture three turns move (0, 0) to (15, 0), the top right corner, which
            // equals one clockwise turn.
            if (turns == 3) tx = h - 1 - y, ty = sx;
            // The target row is nw pixels long and the source row w; they differ after an odd
            // number of turns.
            std::memcpy(out.data() + (std::size_t{ty} * nw + tx) * 4,
                        picture.rgba.data() + (std::size_t{y} * w + x) * 4, 4);
        }
    }
    picture.rgba = std::move(out);
    picture.width = nw;
    picture.height = nh;
    return picture;
}

}  // namespace ts::engine

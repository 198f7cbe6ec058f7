/*
 * Builds complete image files in memory, so that a test can choose the exact header fields a
 * reader will meet. The PNG and GIF builders give their library a callback that appends to the
 * output vector, while the TIFF builders write a temporary file, read it back and remove it. A
 * JPEG starts as encoder output and gets segments spliced in, and the ICC, BMP and JP2 bytes are
 * laid out by hand. The only state kept between calls is the pair of counters that name the TIFF
 * files.
 */
#pragma once
// Small image files written by the tests themselves: PNG, JPEG, TIFF, GIF,
// BMP and JPEG 2000 boxes, with the header fields the reader tests look at.
#include <gif_lib.h>
#include <lcms2.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cos/object.hpp"
#include "filters/jpeg_encode.hpp"

namespace ts::create::testing {

using cos::Bytes;

// Keeps the low 16 bits, high byte first; the casts drop the rest, so 0x12345 is written as 23 45.
inline void put_be16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
inline void put_be32(Bytes& out, std::uint32_t v) {
    put_be16(out, v >> 16);
    put_be16(out, v & 0xFFFF);
}

// pixel must hold the bytes of one whole pixel for the chosen colour type and depth, three for
// 8-bit RGB and six for 16-bit RGB: png_file sizes its rows from pixel.size(), while libpng reads
// as many bytes as the header implies.
struct PngOptions {
    std::uint32_t width = 4;
    std::uint32_t height = 3;
    int colour_type = PNG_COLOR_TYPE_RGB;
    int bit_depth = 8;
    // One sample value per channel byte, repeated; palette PNGs use indices.
    std::vector<std::uint8_t> pixel{10, 20, 30};
    // The one density is written for both axes.
    std::optional<std::pair<std::uint32_t, int>> phys{};  // pixels per unit, unit
    std::optional<Bytes> icc{};
    std::vector<png_color> palette{};
    // Goes into tRNS in palette order; it may be shorter than the palette, and the entries left
    // over are then opaque.
    std::vector<std::uint8_t> palette_alpha{};
    // Pixel index → value bytes overriding `pixel` for that pixel.
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> odd_pixels{};
};

// libpng calls this for each piece of output. The io pointer is the vector that png_file
// registered, which must outlive the write struct.
inline void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline Bytes png_file(const PngOptions& o) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so a refused request ends as an empty
    // result with both structs freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, png_append, nullptr);
    png_set_IHDR(png, info, o.width, o.height, o.bit_depth, o.colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // These calls only store the optional chunks in info; png_write_info emits them ahead of the
    // pixels, so they have to come before it.
    if (o.phys) png_set_pHYs(png, info, o.phys->first, o.phys->first, o.phys->second);
    if (o.icc)
        png_set_iCCP(png, info, "profile", 0, o.icc->data(),
                     static_cast<png_uint_32>(o.icc->size()));
    if (!o.palette.empty())
        png_set_PLTE(png, info, o.palette.data(), static_cast<int>(o.palette.size()));
    if (!o.palette_alpha.empty())
        png_set_tRNS(png, info, o.palette_alpha.data(), static_cast<int>(o.palette_alpha.size()),
                     nullptr);
    png_write_info(png, info);
    const std::size_t pixel_bytes = o.pixel.size();
    const std::size_t row_bytes = (std::size_t{o.width} * pixel_bytes * 8 + 7) / 8;
    std::vector<std::uint8_t> row(row_bytes);
    for (std::uint32_t y = 0; y < o.height; ++y) {
        for (std::uint32_t x = 0; x < o.width; ++x) {
            const std::size_t index = std::size_t{y} * o.width + x;
            // An override must be as long as pixel, or it would spill into the next pixel or past
            // the row. Indices count row by row: at width 4, the pixel at x 2, y 1 is 1 × 4 + 2 =
            // 6. If an index is listed twice, the later entry wins.
            std::vector<std::uint8_t> value = o.pixel;
            for (const auto& [at, v] : o.odd_pixels)
                if (at == index) value = v;
            std::copy(value.begin(), value.end(), row.begin() + x * pixel_bytes);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A real sRGB profile from Little CMS.
inline Bytes srgb_profile() {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    // The call without a buffer only reports the size, which the second call needs to fill the
    // vector.
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// A profile header good enough for the usability test: its size, "acsp" and
// the colour space.
inline Bytes icc_profile(std::string_view space, std::uint8_t fill = 7) {
    Bytes profile(200, 0);
    // The length is a big-endian 32-bit field, and 200 fits in its last byte, so the other three
    // stay zero.
    profile[3] = 200;  // its length
    profile[8] = 2;    // version 2
    const auto put = [&](std::size_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), profile.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(12, "mntr");
    // Must be four characters, padded with blanks as in "RGB ", since put copies whatever length
    // it gets.
    put(16, space);
    put(20, "XYZ ");
    put(36, "acsp");
    // X, Y and Z as 16.16 fixed point: 0xF6D6 / 65536 is about 0.9642, then 1.0, and 0xD32D /
    // 65536 is about 0.8249.
    const std::uint8_t d50[12] = {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D};
    std::copy(d50, d50 + 12, profile.begin() + 68);  // the PCS illuminant
    // No tags; the bytes after the tag count tell profiles apart.
    std::fill(profile.begin() + 132, profile.end(), fill);
    return profile;
}

struct JpegOptions {
    std::uint32_t width = 8;
    std::uint32_t height = 4;
    int components = 3;
    // Unset leaves the encoder's own JFIF segment in the file.
    std::optional<filters::JpegDensity> density{};
    // Written unchecked, so a test can also store values outside the 1 to 8 that Exif defines.
    std::optional<std::uint16_t> orientation{};
    // (sequence, count, bytes) of ICC_PROFILE chunks, in file order.
    std::vector<std::tuple<std::uint8_t, std::uint8_t, Bytes>> icc_chunks{};
};

// A real JPEG from the encoder, with the requested segments put after SOI
// (the encoder's JFIF segment goes when a density of our own is asked).
inline Bytes jpeg_file(const JpegOptions& o, const Bytes* samples = nullptr) {
    // Samples from the caller must fill width × height × components bytes. Without them the image
    // is a ramp 0, 7, 14 and so on that wraps at 256, so sample 37 is 259 - 256 = 3.
    Bytes pixels = samples ? *samples : Bytes(std::size_t{o.width} * o.height * o.components);
    if (!samples) {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 7);
    }
    Bytes encoded =
        filters::encode_jpeg_samples(pixels, o.components, o.width, o.height, 90).value();
    // The encoder writes SOI, then JFIF APP0 (grey and colour) or Adobe APP14 (CMYK).
    std::size_t rest = 2;
    // Finds the first byte after the JFIF segment. The stored length counts its own two bytes but
    // not the marker, so a length of 16 gives 4 + 16 = 20. An Adobe segment does not match, so it
    // is kept even when a density is set.
    if (encoded[2] == 0xFF && encoded[3] == 0xE0)
        rest = 4 + (std::size_t{encoded[4]} << 8 | encoded[5]);
    Bytes out{0xFF, 0xD8};
    const auto segment = [&](std::uint8_t marker, const Bytes& payload) {
        out.push_back(0xFF);
        out.push_back(marker);
        // The length field includes itself, hence the 2; a payload can be at most 65533 bytes to
        // fit.
        put_be16(out, static_cast<std::uint32_t>(payload.size() + 2));
        out.insert(out.end(), payload.begin(), payload.end());
    };
    if (o.density) {
        Bytes jfif{'J', 'F', 'I', 'F', 0, 1, 1, o.density->units};
        put_be16(jfif, o.density->x);
        put_be16(jfif, o.density->y);
        // A thumbnail of 0 × 0 ends the segment.
        jfif.push_back(0);
        jfif.push_back(0);
        segment(0xE0, jfif);
    } else {
        rest = 2;
    }
    if (o.orientation) {
        // A big-endian TIFF header whose directory starts at offset 8 and holds one entry: tag
        // 0x0112, type SHORT, count 1. The value follows.
        Bytes exif{'E', 'x', 'i', 'f', 0,    0,    'M', 'M', 0, 42, 0, 0,
                   0,   8,   0,   1,   0x01, 0x12, 0,   3,   0, 0,  0, 1};
        put_be16(exif, *o.orientation);
        // A SHORT fills only half of the four-byte value field, so two bytes pad it; the four
        // zeros after them say that no other directory follows.
        put_be16(exif, 0);
        put_be32(exif, 0);
        segment(0xE1, exif);
    }
    for (const auto& [sequence, count, bytes] : o.icc_chunks) {
        // Sequence and count are stored as given, so a test can build chunk sets that are
        // incomplete, repeated or out of order.
        Bytes payload{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, sequence, count};
        payload.insert(payload.end(), bytes.begin(), bytes.end());
        segment(0xE2, payload);
    }
    out.insert(out.end(), encoded.begin() + static_cast<std::ptrdiff_t>(rest), encoded.end());
    return out;
}

// One page of the file. fill is repeated over the packed bytes, so it equals the sample value only
// at 8 bits; at 16 bits, 100 gives samples of 0x6464.
struct TiffPage {
    std::uint32_t width = 4;
    std::uint32_t height = 2;
    std::uint16_t photometric = PHOTOMETRIC_RGB;
    std::uint16_t samples = 3;
    std::uint16_t bits = 8;
    std::uint8_t fill = 100;
    std::optional<float> x_resolution{};
    std::optional<std::uint16_t> unit{};
};

inline Bytes tiff_file(const std::vector<TiffPage>& pages) {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter separates
    // calls within one of them.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("ts_create_tiff_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    for (const TiffPage& p : pages) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, p.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, p.height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, p.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, p.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, p.photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // A single strip covers the page, which is why writing strip 0 below is enough.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, p.height);
        // The fourth sample has to be declared as alpha here, while a four-sample page of another
        // kind, such as CMYK, has no extra sample.
        if (p.samples == 4 && p.photometric == PHOTOMETRIC_RGB) {
            const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
        }
        if (p.samples == 2) {
            const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
        }
        if (p.photometric == PHOTOMETRIC_PALETTE) {
            // libtiff reads 2^bits entries per channel, 256 at 8 bits. The same zeros serve red,
            // green and blue, so every palette colour is black.
            std::vector<std::uint16_t> map(std::size_t{1} << p.bits, 0);
            TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
        }
        if (p.x_resolution) TIFFSetField(tiff, TIFFTAG_XRESOLUTION, *p.x_resolution);
        if (p.unit) TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, *p.unit);
        // Samples are packed and each row is rounded up to a whole byte: 10 one-bit samples take
        // (10 + 7) / 8 = 2 bytes.
        const std::size_t row = (std::size_t{p.width} * p.samples * p.bits + 7) / 8;
        std::vector<std::uint8_t> data(row * p.height, p.fill);
        TIFFWriteEncodedStrip(tiff, 0, data.data(), static_cast<tmsize_t>(data.size()));
        // Finishes this page, so the tags set in the next pass belong to a new one.
        TIFFWriteDirectory(tiff);
    }
    // Closing flushes the file, so it must come before the read.
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// An 8-bit RGB TIFF stored in 16 × 16 tiles whose pixels hold (x, y, x + y).
inline Bytes tiled_tiff_file(std::uint32_t width, std::uint32_t height) {
    static int counter = 0;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ts_create_tiled_" + std::to_string(::getpid()) +
                                                  "_" + std::to_string(counter++) + ".tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
    std::vector<std::uint8_t> tile(16 * 16 * 3);
    // Edge tiles are written whole even where the image ends inside them: at width 20 the second
    // tile starts at x 16 and also carries columns 20 to 31, which lie outside the image.
    for (std::uint32_t ty = 0; ty < height; ty += 16) {
        for (std::uint32_t tx = 0; tx < width; tx += 16) {
            for (std::uint32_t y = 0; y < 16; ++y)
                for (std::uint32_t x = 0; x < 16; ++x) {
                    std::uint8_t* p = tile.data() + (y * 16 + x) * 3;
                    // Values wrap at 256; the pixel at x 17, y 3 holds 17, 3, 20.
                    p[0] = static_cast<std::uint8_t>(tx + x);
                    p[1] = static_cast<std::uint8_t>(ty + y);
                    p[2] = static_cast<std::uint8_t>(tx + x + ty + y);
                }
            // Takes the position of a pixel in the tile, not a tile number.
            TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0);
        }
    }
    TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// Returning the full length tells giflib that the write succeeded.
inline int gif_append(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A GIF of one frame whose pixels take the palette entries `indices`; the
// frame may lie at an offset on a larger screen, be interlaced, and have a
// transparent index.
inline Bytes gif_file(int width, int height, const std::vector<GifColorType>& colours,
                      const std::vector<GifPixelType>& indices, bool interlaced = false,
                      int transparent = -1, int left = 0, int top = 0) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gif_append, &error);
    // Room for four entries, so colours may hold at most four; those it leaves out stay black.
    ColorMapObject* map = GifMakeMapObject(4, nullptr);
    for (std::size_t i = 0; i < colours.size(); ++i) map->Colors[i] = colours[i];
    // The graphic control extension needs GIF89a, and the version goes out with the screen
    // descriptor, so it is chosen first.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width + left, height + top, 4, 0, map);
    if (transparent >= 0) {
        // The lowest bit of the first byte switches transparency on, the next two bytes are a zero
        // delay, and the last is the index.
        const GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(transparent)};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    EGifPutImageDesc(gif, left, top, width, height, interlaced, nullptr);
    // giflib writes lines in the order it gets them, so interlacing is done here. Eight rows go
    // out as 0, 4, 2, 6, 1, 3, 5, 7.
    std::vector<int> order;
    if (interlaced) {
        for (const auto& [start, step] :
             {std::pair(0, 8), std::pair(4, 8), std::pair(2, 4), std::pair(1, 2)})
            for (int y = start; y < height; y += step) order.push_back(y);
    } else {
        for (int y = 0; y < height; ++y) order.push_back(y);
    }
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (const int y : order) {
        // indices is reused from its start when shorter than the frame, so one entry fills it all,
        // but it must not be empty. y is the row in the picture, so interlaced and plain files
        // show the same image.
        for (int x = 0; x < width; ++x) row[x] = indices[(y * width + x) % indices.size()];
        EGifPutLine(gif, row.data(), width);
    }
    // Writes the trailer and frees gif; the colour map is still owned here and is freed
    // separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// A 24-bit BMP whose pixels are all (r, g, b) and whose header states
// `pixels_per_metre`.
inline Bytes bmp_file(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b, std::uint32_t pixels_per_metre = 0) {
    // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes, stored as 16.
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    // A negative height marks a top-down BMP; the header keeps the sign, while the data size uses
    // the absolute value.
    const std::uint32_t data = row * static_cast<std::uint32_t>(height < 0 ? -height : height);
    Bytes out;
    const auto le = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    out.push_back('B');
    out.push_back('M');
    // The pixels start at 54, after a 14-byte file header and a 40-byte info header.
    le(54 + data, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(static_cast<std::uint32_t>(width), 4);
    le(static_cast<std::uint32_t>(height), 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(data, 4);
    le(pixels_per_metre, 4);
    le(pixels_per_metre, 4);
    le(0, 4);
    le(0, 4);
    // Dividing by the row size gives the number of rows; the max avoids a division by zero when
    // width is 0.
    for (std::uint32_t y = 0; y < data / std::max<std::uint32_t>(row, 1); ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < row; ++pad)
            out.push_back(0);
    }
    return out;
}

// The length counts the 8 bytes of length and type, so a 14-byte payload gives 22. type must be
// four characters.
inline Bytes jp2_box(std::string_view type, const Bytes& payload) {
    Bytes out;
    put_be32(out, static_cast<std::uint32_t>(payload.size() + 8));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// A JP2 signature and header (no codestream: the reader never decodes).
inline Bytes jp2_file(std::uint32_t width, std::uint32_t height, const Bytes& extra_header = {}) {
    Bytes out{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    Bytes ihdr;
    // Height comes before width in this box.
    put_be32(ihdr, height);
    put_be32(ihdr, width);
    // Three components, a depth stored as bits minus one (7 means 8 bits), compression type 7, and
    // two zero flags.
    ihdr.insert(ihdr.end(), {0, 3, 7, 7, 0, 0});
    Bytes header = jp2_box("ihdr", ihdr);
    // Extra boxes go inside jp2h after ihdr, which has to come first, and are counted in the
    // length of jp2h.
    header.insert(header.end(), extra_header.begin(), extra_header.end());
    const Bytes jp2h = jp2_box("jp2h", header);
    out.insert(out.end(), jp2h.begin(), jp2h.end());
    return out;
}

}  // namespace ts::create::testing

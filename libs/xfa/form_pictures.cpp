/*
 * Recognises JPEG, PNG and GIF data by its leading bytes and turns it into image XObjects in a PDF
 * document. JPEG bytes are stored unchanged after a header scan that yields size and component
 * count. PNG and GIF data is decoded to 8-bit gray or RGB samples, with alpha split off into a
 * soft mask. Sizes are checked from the header before decoding and again by the decoders. Failures
 * come back as message text or an empty optional, and the document gains objects only after
 * scanning or decoding has succeeded.
 */
#include "xfa/form_pictures.hpp"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "cos/stream.hpp"
#include "crypt/digest.hpp"
#include "render/picture_decoder.hpp"

namespace ts::xfa {

namespace {

// Applied twice: as libpng's ceiling for a single chunk allocation, and as the ceiling for the
// whole decoded row buffer in read_png.
constexpr std::size_t kPngMemoryLimit = 67'108'864;
constexpr std::size_t kGifHeapLimit = 80'000'000;

// Reads bytes at and at + 1 without a bounds check, so callers must test the size first. The bytes
// 0x01 0x2C give 1 * 256 + 44 = 300.
std::uint32_t big_endian_16(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 8) | b[at + 1];
}
std::uint32_t big_endian_32(std::span<const std::uint8_t> b, std::size_t at) {
    return (big_endian_16(b, at) << 16) | big_endian_16(b, at + 2);
}

std::string pixel_limit_message() {
    return "an image has more than 20 million pixels and is left out";
}
std::string undecodable(std::string_view reason) {
    return "an image could not be decoded and is left out: " + std::string(reason);
}

// libpng reports through longjmp; everything it touches between setjmp and
// the jump is plain data owned outside this frame.
struct PngReader {
    // Borrowed from the caller, and must outlive the read. at never exceeds bytes.size(), which
    // keeps the subtraction in png_read_from_memory from wrapping.
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    // Stays empty when read_png stops on one of its own size checks, because those jump without
    // going through the error callback.
    char error[200] = {};
};

void png_read_from_memory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when the full length is available.
    // libpng expects exactly that many bytes; there is no short read.
    if (reader->bytes.size() - reader->at < length) png_error(png, "the PNG data ends early");
    std::memcpy(out, reader->bytes.data() + reader->at, length);
    reader->at += length;
}

// libpng requires an error handler that never returns. The text is copied into the reader because
// the jump abandons libpng's frames, and snprintf truncates it to 199 characters plus the
// terminator.
void png_error_to_reader(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->error, sizeof reader->error, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}
void png_ignore_warning(png_structp, png_const_charp) {}

// Tells decode_png which message to build. HeaderFailed and DecodeFailed use the text libpng left
// in the reader, while TooLarge and NoBufferSize come from checks in read_png and have fixed
// messages.
enum class PngStep { Ok, HeaderFailed, TooLarge, NoBufferSize, DecodeFailed };

// Holds a complete picture only when read_png returns Ok. After DecodeFailed the fields are set
// but the rows may be only partly filled.
struct PngOutput {
    std::vector<std::uint8_t> data;
    std::vector<png_bytep> rows;  // held here, not in the frame libpng jumps out of
    std::size_t row_bytes = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colour_type = 0;
};

// Runs the whole libpng sequence: create, set limits, read header, request transforms, allocate,
// read rows. Both reader and out belong to the caller, so their contents survive a jump and their
// vectors are still released normally.
PngStep read_png(PngReader& reader, PngOutput& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, png_error_to_reader,
                                             png_ignore_warning);
    if (!png) return PngStep::HeaderFailed;
    png_infop info = png_create_info_struct(png);
    // Must be volatile: a plain local changed after setjmp has an indeterminate value once longjmp
    // returns here. It holds the result to report if the next libpng call fails, so it has to be
    // updated before entering a new phase.
    volatile PngStep step = PngStep::HeaderFailed;
    // Every failure after this point lands here, whether raised by libpng or by the explicit jumps
    // below, so the structs are freed in one place.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return step;
    }
    // Tested only now because png_error needs the jump target set above.
    if (!info) png_error(png, "out of memory");
    png_set_read_fn(png, &reader, png_read_from_memory);
    // Makes libpng itself reject an oversized side while it parses the header, which surfaces as
    // HeaderFailed. The product of the sides is checked separately below.
    png_set_user_limits(png, kPictureSideLimit, kPictureSideLimit);
    png_set_chunk_malloc_max(png, kPngMemoryLimit);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!picture_size_is_usable({width, height})) {
        step = PngStep::TooLarge;
        png_longjmp(png, 1);
    }
    // Expansion turns palette entries into RGB, widens gray below 8 bits and turns transparency
    // chunks into alpha. Together with stripping 16-bit samples, this leaves one byte per sample,
    // which decode_png relies on when it steps through rows.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    // Must follow the transform requests: the row size and colour type read below then describe
    // the converted output and not the file's own format.
    png_read_update_info(png, info);
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    // Dividing avoids overflow in row_bytes * height; height is nonzero because libpng rejects a
    // zero-height header. With 4,000 rows the quotient is 16,777, so an RGBA row 4,000 wide
    // (16,000 bytes) passes and one 5,000 wide (20,000 bytes) does not.
    if (row_bytes == 0 || row_bytes > kPngMemoryLimit / height) {
        step = PngStep::NoBufferSize;
        png_longjmp(png, 1);
    }
    out.colour_type = png_get_color_type(png, info);
    out.width = width;
    out.height = height;
    out.row_bytes = row_bytes;
    out.data.assign(row_bytes * height, 0);
    out.rows.resize(height);
    // The row pointers point into out.data, so the buffer must not be resized from here until the
    // image has been read.
    for (png_uint_32 y = 0; y < height; ++y) out.rows[y] = out.data.data() + y * row_bytes;
    step = PngStep::DecodeFailed;
    // Needs a pointer for every row at once, since an interlaced file is filled in over several
    // passes across the same rows.
    png_read_image(png, out.rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return PngStep::Ok;
}

// Decodes through read_png, then separates the interleaved samples into colour and alpha. An RGBA
// pixel 10 20 30 128 adds 10 20 30 to pixels and 128 to alpha.
std::expected<DecodedFormPicture, std::string> decode_png(std::span<const std::uint8_t> bytes) {
    PngReader reader{bytes};
    PngOutput out;
    switch (read_png(reader, out)) {
        case PngStep::Ok:
            break;
        case PngStep::HeaderFailed:
        case PngStep::DecodeFailed:
            // The fallback covers failures that left no text, such as libpng being unable to
            // create its read struct.
            return std::unexpected(undecodable(reader.error[0] ? reader.error : "PNG error"));
        case PngStep::TooLarge:
            return std::unexpected(pixel_limit_message());
        case PngStep::NoBufferSize:
            return std::unexpected(undecodable("image too large"));
    }
    std::size_t colours = 0;
    bool has_alpha = false;
    DecodedFormPicture picture;
    switch (out.colour_type) {
        case PNG_COLOR_TYPE_GRAY:
            colours = 1;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            colours = 1;
            has_alpha = true;
            break;
        case PNG_COLOR_TYPE_RGB:
            colours = 3;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            colours = 3;
            has_alpha = true;
            break;
        default:
            return std::unexpected(undecodable("unexpected palette output"));
    }
    const std::size_t samples = colours + (has_alpha ? 1 : 0);
    // Guards the loop below, which reads samples * width bytes from each row. A longer row is
    // accepted, since each row start is computed from row_bytes.
    if (out.row_bytes < samples * out.width)
        return std::unexpected(undecodable("short image data"));
    picture.colour_space = colours == 1 ? "DeviceGray" : "DeviceRGB";
    picture.width = out.width;
    picture.height = out.height;
    const std::size_t pixel_count = std::size_t{out.width} * out.height;
    picture.pixels.reserve(pixel_count * colours);
    std::vector<std::uint8_t> alpha;
    if (has_alpha) alpha.reserve(pixel_count);
    for (std::uint32_t y = 0; y < out.height; ++y) {
        const std::uint8_t* row = out.data.data() + y * out.row_bytes;
        for (std::uint32_t x = 0; x < out.width; ++x, row += samples) {
            picture.pixels.insert(picture.pixels.end(), row, row + colours);
            if (has_alpha) alpha.push_back(row[colours]);
        }
    }
    // A fully opaque alpha channel is dropped, which spares store_picture_image from writing a
    // soft mask that would have no effect.
    if (has_alpha && std::ranges::any_of(alpha, [](std::uint8_t a) { return a != 255; })) {
        picture.alpha = std::move(alpha);
    }
    return picture;
}

// MuPDF reports an exhausted heap with its allocation message.
bool is_allocation_failure(std::string_view text) {
    return text.find("malloc") != std::string_view::npos ||
           text.find("memory") != std::string_view::npos;
}

// Takes RGBA pixels from the shared picture decoder and reduces them to what is needed: one sample
// per pixel if all pixels are gray, three otherwise, and alpha only if some pixel is not opaque.
std::expected<DecodedFormPicture, std::string> decode_gif(std::span<const std::uint8_t> bytes) {
    auto decoded = render::decode_picture(bytes, kPicturePixelLimit, kGifHeapLimit);
    if (std::holds_alternative<render::PictureTooLarge>(decoded)) {
        return std::unexpected(pixel_limit_message());
    }
    if (const auto* bad = std::get_if<render::PictureUnreadable>(&decoded)) {
        // Running out of the limited heap is reported as a picture that is too large, not as
        // damaged data.
        if (is_allocation_failure(bad->text)) return std::unexpected(pixel_limit_message());
        return std::unexpected(undecodable(bad->text));
    }
    if (std::holds_alternative<render::PictureEmpty>(decoded)) {
        return std::unexpected(undecodable("unreadable header"));
    }
    const auto& rgba = std::get<render::DecodedPicture>(decoded);
    if (!picture_size_is_usable({rgba.width, rgba.height})) {
        return std::unexpected(pixel_limit_message());
    }
    const std::size_t count = std::size_t{rgba.width} * rgba.height;
    bool gray = true;
    bool opaque = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = rgba.rgba.data() + i * 4;
        // Once one pixel has differing channels, gray stays false for the rest of the loop; opaque
        // works the same way. A single coloured pixel therefore makes the whole picture RGB.
        gray = gray && p[0] == p[1] && p[1] == p[2];
        opaque = opaque && p[3] == 255;
    }
    DecodedFormPicture picture;
    picture.width = rgba.width;
    picture.height = rgba.height;
    picture.colour_space = gray ? "DeviceGray" : "DeviceRGB";
    picture.pixels.reserve(count * (gray ? 1 : 3));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = rgba.rgba.data() + i * 4;
        // For a gray picture the three channels are equal, so the first alone carries the value.
        picture.pixels.insert(picture.pixels.end(), p, p + (gray ? 1 : 3));
    }
    if (!opaque) {
        auto& alpha = picture.alpha.emplace();
        alpha.reserve(count);
        for (std::size_t i = 0; i < count; ++i) alpha.push_back(rgba.rgba[i * 4 + 3]);
    }
    return picture;
}

cos::DictEntry entry(std::string_view key, cos::Object value) {
    return cos::DictEntry{std::string(key), std::move(value)};
}

}  // namespace

bool is_jpeg_picture(std::span<const std::uint8_t> b) {
    return b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8;
}

bool is_png_picture(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::equal(kSignature, kSignature + 8, b.begin());
}

bool is_gif_picture(std::span<const std::uint8_t> b) {
    if (b.size() < 6) return false;
    const std::string_view head(reinterpret_cast<const char*>(b.data()), 6);
    return head == "GIF87a" || head == "GIF89a";
}

// The product is taken in 64 bits because 65,536 * 65,536 would wrap to 0 in 32 bits. A zero side
// passes this test; picture_pixel_size filters zeros itself.
bool picture_size_is_usable(PixelSize size) {
    return size.width <= kPictureSideLimit && size.height <= kPictureSideLimit &&
           std::uint64_t{size.width} * size.height <= kPicturePixelLimit;
}

// Reads the size from the header without decoding. An empty result means the format is unknown or
// the header is short, malformed or has a zero side.
std::optional<PixelSize> picture_pixel_size(std::span<const std::uint8_t> b) {
    if (is_jpeg_picture(b)) {
        const auto header = scan_jpeg_header(b);
        if (!header) return std::nullopt;
        return PixelSize{header->width, header->height};
    }
    if (is_png_picture(b)) {
        // The 8-byte signature is followed by a 4-byte chunk length, the chunk type at 12, the
        // width at 16 and the height at 20, so 24 bytes are needed.
        if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
        const PixelSize size{big_endian_32(b, 16), big_endian_32(b, 20)};
        if (size.width == 0 || size.height == 0) return std::nullopt;
        return size;
    }
    if (is_gif_picture(b) && b.size() >= 10) {
        // GIF stores its sizes low byte first, unlike PNG and JPEG: 0x40 0x01 is 64 + 256 = 320.
        const PixelSize size{std::uint32_t{b[6]} | (std::uint32_t{b[7]} << 8),
                             std::uint32_t{b[8]} | (std::uint32_t{b[9]} << 8)};
        if (size.width == 0 || size.height == 0) return std::nullopt;
        return size;
    }
    return std::nullopt;
}

// Walks the marker segments until the first frame header, which holds the size and component
// count. The adobe flag is set only by a tagged segment that comes before that frame header.
std::optional<JpegHeader> scan_jpeg_header(std::span<const std::uint8_t> b) {
    if (b.size() < 6 || !is_jpeg_picture(b)) return std::nullopt;
    JpegHeader header;
    std::size_t p = 2;
    // The cap bounds the work on hostile or damaged input. Each skipped stray or fill byte uses up
    // a step, just as a whole segment does.
    for (int steps = 0; steps < 9'999; ++steps) {
        if (p + 4 > b.size()) return std::nullopt;
        if (b[p] != 0xFF) {
            ++p;
            continue;
        }
        const std::uint8_t marker = b[p + 1];
        // Repeated 0xFF bytes are padding before a marker; moving one byte keeps the last of them
        // as the marker prefix.
        if (marker == 0xFF) {
            ++p;
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if ((marker >= 0xD0 && marker <= 0xD9) || marker == 0x01) {
            p += 2;
            continue;
        }
        const std::size_t length = big_endian_16(b, p + 2);
        if (marker == 0xEE && p + 9 <= b.size() && std::memcmp(b.data() + p + 4, "Adobe", 5) == 0) {
            header.adobe = true;
        }
        // Frame headers occupy 0xC0 to 0xCF except for three codes: 0xC4 defines Huffman tables,
        // 0xC8 is reserved and 0xCC sets arithmetic coding conditions.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            // After marker and length come one precision byte at p + 4, height at p + 5, width at
            // p + 7 and the component count at p + 9.
            if (p + 10 > b.size()) return std::nullopt;
            header.height = big_endian_16(b, p + 5);
            header.width = big_endian_16(b, p + 7);
            header.components = b[p + 9];
            if (header.width == 0 || header.height == 0) return std::nullopt;
            return header;
        }
        // The length counts its own two bytes but not the marker, so a length of 16 advances 18
        // bytes. Values below 2 are raised to 2, and the scan still moves on past the length
        // field.
        p += 2 + std::max<std::size_t>(length, 2);
    }
    return std::nullopt;
}

std::expected<DecodedFormPicture, std::string> decode_png_or_gif(
    std::span<const std::uint8_t> bytes) {
    // Rejects an oversized picture from its header before any pixel buffer is allocated. If no
    // size can be read, the checks below and the decoder settle the outcome.
    if (const auto size = picture_pixel_size(bytes); size && !picture_size_is_usable(*size)) {
        return std::unexpected(pixel_limit_message());
    }
    if (bytes.size() < 2 || is_jpeg_picture(bytes)) {
        return std::unexpected(undecodable("unreadable header"));
    }
    if (is_png_picture(bytes)) return decode_png(bytes);
    if (is_gif_picture(bytes)) return decode_gif(bytes);
    return std::unexpected(undecodable("not a PNG or GIF"));
}

std::string picture_digest_hex(std::span<const std::uint8_t> bytes) {
    const std::string digest = crypt::sha256(
        {std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const char c : digest) {
        // The cast matters where char is signed: a byte such as 0xAF would otherwise be negative
        // and index before the table. It yields 'a' and then 'f'.
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

// Adds the picture to the document and returns a reference to it. The label only names the picture
// in some error messages; decoder errors are passed on without it.
std::expected<cos::Reference, std::string> store_picture_image(cos::Document& document,
                                                               std::span<const std::uint8_t> bytes,
                                                               std::string_view label) {
    const std::string name = label.empty() ? "picture" : std::string(label);
    const auto not_a_picture = [&] {
        return "a " + name + " image is not a JPEG, PNG or GIF and is left out";
    };
    if (bytes.size() < 2) return std::unexpected(not_a_picture());
    cos::Dictionary dict;
    // The digest covers the source file bytes, not the decoded samples, so it identifies the
    // original picture even when a PNG or GIF is stored re-encoded.
    dict.entries.push_back(
        entry("TSXfaSHA256", cos::Object::string(picture_digest_hex(bytes), false)));
    dict.entries.push_back(entry("Type", cos::Object::name("XObject")));
    dict.entries.push_back(entry("Subtype", cos::Object::name("Image")));
    dict.entries.push_back(entry("BitsPerComponent", cos::Object::integer(8)));
    if (is_jpeg_picture(bytes)) {
        const auto header = scan_jpeg_header(bytes);
        if (!header)
            return std::unexpected("a " + name + " image is not a readable JPEG and is left out");
        dict.entries.push_back(entry("Width", cos::Object::integer(header->width)));
        dict.entries.push_back(entry("Height", cos::Object::integer(header->height)));
        const char* space = header->components == 1   ? "DeviceGray"
                            : header->components == 4 ? "DeviceCMYK"
                                                      : "DeviceRGB";
        dict.entries.push_back(entry("ColorSpace", cos::Object::name(space)));
        // Four-component files with this tag conventionally store inverted ink values. The array 1
        // 0 1 0 1 0 1 0 flips each channel, so sample 255 reads as no ink and 0 as full ink.
        if (header->components == 4 && header->adobe) {
            cos::Array decode;
            for (int i = 0; i < 8; ++i) decode.push_back(cos::Object::integer(i % 2 == 0 ? 1 : 0));
            dict.entries.push_back(entry("Decode", cos::Object(std::move(decode))));
        }
        // The stream data is the JPEG file itself, so the filter leaves decoding to the PDF
        // viewer.
        dict.entries.push_back(entry("Filter", cos::Object::name("DCTDecode")));
        cos::Stream stream;
        stream.dict = std::move(dict);
        stream.data = cos::share_bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        stream.end = bytes.size();
        const std::uint32_t number = cos::add_object(document, cos::Object(std::move(stream)));
        return cos::Reference{number, 0};
    }
    if (!is_png_picture(bytes) && !is_gif_picture(bytes)) return std::unexpected(not_a_picture());
    auto decoded = decode_png_or_gif(bytes);
    if (!decoded) return std::unexpected(decoded.error());
    dict.entries.push_back(entry("Width", cos::Object::integer(decoded->width)));
    dict.entries.push_back(entry("Height", cos::Object::integer(decoded->height)));
    dict.entries.push_back(entry("ColorSpace", cos::Object::name(decoded->colour_space)));
    // The alpha samples become a separate gray image of the same size. It is added first because
    // the main image's dictionary needs its object number.
    if (decoded->alpha) {
        cos::Dictionary mask;
        mask.entries.push_back(entry("Type", cos::Object::name("XObject")));
        mask.entries.push_back(entry("Subtype", cos::Object::name("Image")));
        mask.entries.push_back(entry("Width", cos::Object::integer(decoded->width)));
        mask.entries.push_back(entry("Height", cos::Object::integer(decoded->height)));
        mask.entries.push_back(entry("ColorSpace", cos::Object::name("DeviceGray")));
        mask.entries.push_back(entry("BitsPerComponent", cos::Object::integer(8)));
        const std::uint32_t mask_number = cos::add_object(
            document, cos::Object(cos::new_flate_stream(std::move(mask), *decoded->alpha)));
        dict.entries.push_back(entry("SMask", cos::Object(cos::Reference{mask_number, 0})));
    }
    const std::uint32_t number = cos::add_object(
        document, cos::Object(cos::new_flate_stream(std::move(dict), decoded->pixels)));
    return cos::Reference{number, 0};
}

}  // namespace ts::xfa

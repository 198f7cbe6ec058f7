/*
 * Builds small PNG, GIF and JPEG byte strings in memory and checks how they are measured, decoded
 * and stored as PDF image objects. The builders give either whole files that can be decoded or
 * bare headers, which are enough where the claimed size decides the outcome or where a JPEG is
 * stored without being decoded. The tests follow the path of a picture: first its size from the
 * header, then its samples and alpha, and last the dictionary and streams it leaves in a
 * cos::Document. Failure cases compare the warning text itself, so a change of wording has to be
 * made here too.
 */
#include "xfa/form_pictures.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "cos/object.hpp"
#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "render/picture_decoder.hpp"

namespace ts::xfa {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A PNG written by libpng from 8-bit samples in the given format.
Bytes png_file(std::uint32_t width, std::uint32_t height, png_uint_32 format,
               const Bytes& samples) {
    // libpng's simplified writer runs twice: with a null buffer it only reports the size needed,
    // then it fills a buffer of that size. A row stride of 0 means rows are packed without
    // padding, so samples must hold exactly width * height * channels bytes.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(
        png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, nullptr));
    // The second call sets size to the bytes really written, so the buffer is trimmed to that.
    out.resize(size);
    return out;
}

// A PNG header claiming the given size, with no image data.
Bytes png_header(std::uint32_t width, std::uint32_t height) {
    // The 8-byte signature is followed by the chunk length 13 and the type IHDR, which puts the
    // width at offset 16 and the height at offset 20.
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const std::uint32_t v : {width, height}) {
        // PNG integers are big-endian: 200 is written as 0, 0, 0, 200.
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
    }
    // Five bytes finish the IHDR data (8 bits a sample, colour type 2 for RGB, then zeros), and
    // the other four stand where the checksum goes. They are left zero, so this header suits only
    // tests that are settled by the size.
    out.insert(out.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return out;
}

// A two-pixel GIF of palette entries 0 and 1, optionally with entry 0
// transparent.
Bytes gif_file(std::array<std::uint8_t, 3> first, std::array<std::uint8_t, 3> second,
               bool first_transparent = false) {
    // The size is little-endian here, 2 by 1. The flag byte 0x81 announces a global palette of
    // 2^(1+1) = 4 entries, so six zero bytes must follow the two given colours to fill it. The
    // pixel data packs the codes 4, 0, 1, 5 from the lowest bit up: 4 + (0 << 3) + (1 << 6) + (5
    // << 9) = 0x0A44, stored as 0x44, 0x0A.
    Bytes out = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x81, 0, 0};
    out.insert(out.end(), first.begin(), first.end());
    out.insert(out.end(), second.begin(), second.end());
    out.insert(out.end(), {0, 0, 0, 0, 0, 0});
    // A graphic control extension has to precede the image it applies to. Its flag byte 1 turns
    // transparency on, and the 0 before the terminator is the transparent palette index.
    if (first_transparent) out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, 0, 0});
    // Codes clear, 0, 1, end at three bits each.
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0, 0x3B});
    return out;
}

// A JPEG header: optional APP14 Adobe segment, then a baseline frame.
Bytes jpeg_header(std::uint16_t width, std::uint16_t height, std::uint8_t components, bool adobe) {
    // The start marker is followed by an APP0 segment of length 4, a count that includes the two
    // length bytes, so a scanner must step over a segment before it meets the frame.
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0};
    if (adobe) {
        out.insert(out.end(), {0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 2});
    }
    // The extra 0xFF before 0xC0 is a fill byte, which JPEG allows ahead of a marker, so every
    // header built here also exercises the skipping of fill. The frame gives the height before the
    // width.
    out.insert(out.end(), {0xFF, 0xFF, 0xC0, 0, 17, 8, static_cast<std::uint8_t>(height >> 8),
                           static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
                           static_cast<std::uint8_t>(width), components});
    out.resize(out.size() + 12, 0);
    return out;
}

TEST(PicturePixelSize, ReadsEachHeader) {
    Bytes gif_short = gif_file({0, 0, 0}, {0, 0, 0});
    // The GIF size takes up bytes 6 to 9, so nine bytes lose the high byte of the height.
    gif_short.resize(9);
    Bytes bad_ihdr = png_header(3, 4);
    // Offset 12 is the first letter of the chunk type, after the signature (8) and the chunk
    // length (4).
    bad_ihdr[12] = 'X';
    Bytes png_short = png_header(3, 4);
    // The height ends at offset 23, so a PNG needs 24 bytes before its size can be read.
    png_short.resize(23);
    const struct {
        const char* what;
        Bytes bytes;
        std::optional<PixelSize> size;
    } cases[] = {
        {"png", png_header(200, 100), PixelSize{200, 100}},
        {"png of zero width", png_header(0, 100), std::nullopt},
        {"png without IHDR", bad_ihdr, std::nullopt},
        {"png cut short", png_short, std::nullopt},
        {"gif", gif_file({0, 0, 0}, {0, 0, 0}), PixelSize{2, 1}},
        {"gif cut short", gif_short, std::nullopt},
        {"jpeg", jpeg_header(640, 480, 3, false), PixelSize{640, 480}},
        {"GIF88a", Bytes{'G', 'I', 'F', '8', '8', 'a', 2, 0, 1, 0}, std::nullopt},
        {"bmp", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(picture_pixel_size(c.bytes), c.size) << c.what;
}

TEST(JpegHeader, ScansToTheFrame) {
    const auto plain = scan_jpeg_header(jpeg_header(10, 20, 4, false));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->width, 10u);
    EXPECT_EQ(plain->height, 20u);
    EXPECT_EQ(plain->components, 4);
    EXPECT_FALSE(plain->adobe);
    const auto adobe = scan_jpeg_header(jpeg_header(10, 20, 4, true));
    ASSERT_TRUE(adobe);
    EXPECT_TRUE(adobe->adobe);

    // The 14 bytes cut are the 12 trailing zeros, the component count and the low byte of the
    // width; the height is still there, but half a size must not be reported.
    Bytes cut = jpeg_header(10, 20, 3, false);
    cut.resize(cut.size() - 14);  // the frame header's size bytes are missing
    EXPECT_FALSE(scan_jpeg_header(cut));
    EXPECT_FALSE(scan_jpeg_header(jpeg_header(0, 20, 3, false)));
    EXPECT_FALSE(scan_jpeg_header(Bytes{0xFF, 0xD8, 0xFF}));
    // A segment whose length runs past the end.
    EXPECT_FALSE(scan_jpeg_header(Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0, 0}));
    // Only fill bytes: the scan ends without a frame.
    Bytes fill(100'000, 0xFF);
    fill[0] = 0xFF;
    fill[1] = 0xD8;
    EXPECT_FALSE(scan_jpeg_header(fill));
}

// Each row is a picture of two pixels side by side. Alpha is reported only when some pixel is not
// opaque: the RGBA row with both alphas at 255 gives none. The colour under a fully transparent
// pixel comes back unchanged, so 4, 5, 6 with alpha 0 is not multiplied down to black.
TEST(DecodePngOrGif, PngColourTypesAndAlpha) {
    const struct {
        const char* what;
        png_uint_32 format;
        Bytes samples;
        const char* space;
        Bytes pixels;
        std::optional<Bytes> alpha;
    } cases[] = {
        {"gray", PNG_FORMAT_GRAY, {10, 200}, "DeviceGray", {10, 200}, std::nullopt},
        {"gray with alpha",
         PNG_FORMAT_GA,
         {10, 0, 200, 255},
         "DeviceGray",
         {10, 200},
         Bytes{0, 255}},
        {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, "DeviceRGB", {1, 2, 3, 4, 5, 6}, std::nullopt},
        {"opaque rgba",
         PNG_FORMAT_RGBA,
         {1, 2, 3, 255, 4, 5, 6, 255},
         "DeviceRGB",
         {1, 2, 3, 4, 5, 6},
         std::nullopt},
        {"rgba",
         PNG_FORMAT_RGBA,
         {1, 2, 3, 255, 4, 5, 6, 0},
         "DeviceRGB",
         {1, 2, 3, 4, 5, 6},
         Bytes{255, 0}},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_png_or_gif(png_file(2, 1, c.format, c.samples));
        // The error text is evaluated only when the assertion fails, which matters because error()
        // may not be called on a result that holds a value.
        ASSERT_TRUE(decoded) << c.what << ": " << decoded.error();
        EXPECT_EQ(decoded->colour_space, c.space) << c.what;
        EXPECT_EQ(decoded->pixels, c.pixels) << c.what;
        EXPECT_EQ(decoded->alpha, c.alpha) << c.what;
        EXPECT_EQ(decoded->width, 2u);
        EXPECT_EQ(decoded->height, 1u);
    }
}

TEST(DecodePngOrGif, PalettesAndSixteenBitSamplesAreExpanded) {
    // A palette with a transparent entry becomes RGB with alpha.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    // With a colour-map format the samples are palette indices and the colours are passed
    // separately. Entry 0 is red with alpha 0 and entry 1 is opaque blue, so the indices 0, 1 must
    // come back as two RGB pixels with alpha 0, 255.
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = 2;
    const Bytes indices = {0, 1};
    const Bytes colormap = {255, 0, 0, 0, 0, 0, 255, 255};
    png_alloc_size_t size = 0;
    ASSERT_TRUE(
        png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), 0, colormap.data()));
    Bytes file(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, indices.data(), 0,
                                          colormap.data()));
    file.resize(size);
    const auto palette = decode_png_or_gif(file);
    ASSERT_TRUE(palette) << palette.error();
    EXPECT_EQ(palette->colour_space, "DeviceRGB");
    EXPECT_EQ(palette->pixels, (Bytes{255, 0, 0, 0, 0, 255}));
    EXPECT_EQ(palette->alpha, (Bytes{0, 255}));

    // 16-bit gray is cut to 8 bits.
    png_image linear{};
    linear.version = PNG_IMAGE_VERSION;
    linear.width = 2;
    linear.height = 1;
    linear.format = PNG_FORMAT_LINEAR_Y;
    // The linear format takes 16-bit samples. Black and full white map to 0 and 255 under any
    // gamma, so the expected values don't depend on how the decoder treats it.
    const std::vector<std::uint16_t> wide = {0, 65535};
    // size still holds the length of the palette file, but a call with a null buffer sets it
    // afresh.
    ASSERT_TRUE(png_image_write_to_memory(&linear, nullptr, &size, 0, wide.data(), 0, nullptr));
    Bytes deep(size);
    ASSERT_TRUE(png_image_write_to_memory(&linear, deep.data(), &size, 0, wide.data(), 0, nullptr));
    deep.resize(size);
    // Confirms that the input really has 16-bit samples; without this the test could pass on an
    // 8-bit file and prove nothing about the reduction.
    ASSERT_EQ(deep[24], 16);  // the IHDR bit depth
    const auto gray = decode_png_or_gif(deep);
    ASSERT_TRUE(gray) << gray.error();
    EXPECT_EQ(gray->colour_space, "DeviceGray");
    EXPECT_EQ(gray->pixels, (Bytes{0, 255}));
}

TEST(DecodePngOrGif, LibpngAgreesWithMupdf) {
    // The channels grow by 7, 13 and 3 a pixel and wrap at 256, so swapped channels or shifted
    // rows would show. A row is 37 * 3 = 111 bytes, not a multiple of four, which would expose row
    // padding left in the output.
    Bytes samples;
    for (int i = 0; i < 37 * 23; ++i) {
        samples.insert(samples.end(),
                       {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
                        static_cast<std::uint8_t>(i * 3)});
    }
    const Bytes file = png_file(37, 23, PNG_FORMAT_RGB, samples);
    const auto ours = decode_png_or_gif(file);
    ASSERT_TRUE(ours);
    const auto theirs = render::decode_picture(file, 1'000'000, 64 << 20);
    const auto* picture = std::get_if<render::DecodedPicture>(&theirs);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width, 37u);
    Bytes rgb;
    // The other decoder returns four bytes a pixel, so the fourth is dropped before comparing.
    for (std::size_t i = 0; i < picture->rgba.size(); i += 4) {
        rgb.insert(rgb.end(), picture->rgba.begin() + i, picture->rgba.begin() + i + 3);
    }
    EXPECT_EQ(ours->pixels, rgb);
    // Comparing with the source samples as well rules out both decoders agreeing on the same wrong
    // result.
    EXPECT_EQ(ours->pixels, samples);
}

TEST(DecodePngOrGif, GifGraysColoursAndTransparency) {
    // Two palette colours with equal red, green and blue reduce to one sample a pixel. In the next
    // picture a single red pixel is enough to make the whole result RGB, so the gray pixel becomes
    // 50, 50, 50.
    const auto gray = decode_png_or_gif(gif_file({50, 50, 50}, {200, 200, 200}));
    ASSERT_TRUE(gray) << gray.error();
    EXPECT_EQ(gray->colour_space, "DeviceGray");
    EXPECT_EQ(gray->pixels, (Bytes{50, 200}));
    EXPECT_FALSE(gray->alpha);

    const auto colour = decode_png_or_gif(gif_file({50, 50, 50}, {255, 0, 0}));
    ASSERT_TRUE(colour) << colour.error();
    EXPECT_EQ(colour->colour_space, "DeviceRGB");
    EXPECT_EQ(colour->pixels, (Bytes{50, 50, 50, 255, 0, 0}));

    const auto clear = decode_png_or_gif(gif_file({50, 50, 50}, {255, 0, 0}, true));
    ASSERT_TRUE(clear) << clear.error();
    ASSERT_TRUE(clear->alpha);
    EXPECT_EQ(*clear->alpha, (Bytes{0, 255}));
}

TEST(DecodePngOrGif, FailuresAndLimits) {
    // Both limits share this text. The 70,000 by 10 picture has only 700,000 pixels but breaks the
    // side limit of 65,535; 10,000 by 10,000 keeps to the sides but has 100 million pixels; the
    // GIF sits exactly on the side limit and fails on its pixel count.
    const std::string pixels = "an image has more than 20 million pixels and is left out";
    Bytes broken = png_file(4, 4, PNG_FORMAT_GRAY, Bytes(16, 9));
    // The last 30 bytes cover the 12-byte IEND chunk and reach into the image data, while the
    // header stays whole, so the failure comes from decoding and not from the size check.
    broken.resize(broken.size() - 30);
    const struct {
        const char* what;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"wide png", png_header(70'000, 10), pixels},
        {"huge png", png_header(10'000, 10'000), pixels},
        {"huge gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF}, pixels},
        {"jpeg", jpeg_header(10, 10, 3, false),
         "an image could not be decoded and is left out: unreadable header"},
        {"one byte", Bytes{0x89},
         "an image could not be decoded and is left out: unreadable header"},
        {"bmp", Bytes{'B', 'M', 1, 2},
         "an image could not be decoded and is left out: not a PNG or GIF"},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_png_or_gif(c.bytes);
        ASSERT_FALSE(decoded) << c.what;
        EXPECT_EQ(decoded.error(), c.message) << c.what;
    }
    const auto truncated = decode_png_or_gif(broken);
    ASSERT_FALSE(truncated);
    // Only the fixed opening of the message is compared; the reason after the colon is left open.
    EXPECT_TRUE(truncated.error().starts_with("an image could not be decoded and is left out: "));
}

// The static holder keeps the object alive after the return, so the dictionary reference stays
// usable, but only until the next call replaces it. The reference passed in must name a stream, as
// the result is not checked for null.
const cos::Dictionary& stream_dict(const cos::Document& document, cos::Reference ref) {
    static cos::SharedObject held;
    held = cos::get_object(document, ref.number);
    return held->as_stream()->dict;
}

// Keeps the order of the entries, which the tests below rely on.
std::vector<std::string> keys_of(const cos::Dictionary& dict) {
    std::vector<std::string> keys;
    for (const auto& e : dict.entries) keys.push_back(e.key);
    return keys;
}

TEST(StorePictureImage, JpegIsStoredAsItIs) {
    auto document = cos::new_document();
    const struct {
        std::uint8_t components;
        bool adobe;
        const char* space;
        bool decode;
    } cases[] = {
        {1, false, "DeviceGray", false},
        {3, false, "DeviceRGB", false},
        {4, false, "DeviceCMYK", false},
        {4, true, "DeviceCMYK", true},
    };
    for (const auto& c : cases) {
        // At 100 million pixels these pictures are far over the limit that PNG and GIF must keep,
        // yet they are accepted, because a JPEG's bytes are stored without being decoded.
        const Bytes jpeg = jpeg_header(10'000, 10'000, c.components, c.adobe);
        const auto ref = store_picture_image(document, jpeg, "image/jpeg");
        ASSERT_TRUE(ref) << ref.error();
        const cos::Dictionary& dict = stream_dict(document, *ref);
        EXPECT_EQ(cos::dict_get_name(dict, "ColorSpace"), c.space);
        // Only four components together with an Adobe segment bring a Decode array: such files
        // conventionally hold inverted CMYK values, and the array turns them back.
        EXPECT_EQ(cos::dict_get(dict, "Decode") != nullptr, c.decode);
        EXPECT_EQ(cos::dict_get_int(dict, "Width"), 10'000);
        EXPECT_EQ(cos::dict_get_name(dict, "Filter"), "DCTDecode");
        EXPECT_EQ(keys_of(dict).front(), "TSXfaSHA256");
        const auto* digest = cos::dict_get(dict, "TSXfaSHA256")->as_string();
        EXPECT_EQ(digest->bytes, picture_digest_hex(jpeg));
    }
}

TEST(StorePictureImage, PngWithAlphaGetsASoftMask) {
    auto document = cos::new_document();
    const auto opaque = store_picture_image(
        document, png_file(2, 1, PNG_FORMAT_RGBA, {1, 2, 3, 255, 4, 5, 6, 255}), "");
    ASSERT_TRUE(opaque);
    // The whole key list is compared in order, which also proves that an opaque RGBA picture gets
    // no SMask entry.
    EXPECT_EQ(keys_of(stream_dict(document, *opaque)),
              (std::vector<std::string>{"TSXfaSHA256", "Type", "Subtype", "BitsPerComponent",
                                        "Width", "Height", "ColorSpace", "Filter"}));

    const auto masked =
        store_picture_image(document, png_file(2, 1, PNG_FORMAT_GA, {10, 0, 200, 255}), "");
    ASSERT_TRUE(masked);
    const cos::Dictionary& dict = stream_dict(document, *masked);
    EXPECT_EQ(cos::dict_get_name(dict, "ColorSpace"), "DeviceGray");
    // The mask must be an indirect reference, since a PDF stream can't be nested directly in a
    // dictionary.
    const auto mask_ref = cos::dict_get_ref(dict, "SMask");
    ASSERT_TRUE(mask_ref);
    const auto image = cos::get_object(document, masked->number);
    EXPECT_EQ(cos::decode_stream(*image->as_stream(), 1000).value(), (Bytes{10, 200}));
    const auto mask = cos::get_object(document, mask_ref->number);
    EXPECT_EQ(cos::decode_stream(*mask->as_stream(), 1000).value(), (Bytes{0, 255}));
    // The digest marks the picture's own object and not its mask.
    EXPECT_EQ(cos::dict_get(mask->as_stream()->dict, "TSXfaSHA256"), nullptr);
}

TEST(StorePictureImage, UnusablePicturesGiveTheirWarning) {
    auto document = cos::new_document();
    Bytes unreadable_jpeg = jpeg_header(10, 10, 3, false);
    // Eight bytes keep the start marker and the complete APP0 segment, so the data is still
    // recognised as a JPEG but has no frame to read.
    unreadable_jpeg.resize(8);
    // An empty label is shown as "picture", and any other label is put into the text as given. The
    // pixel-limit warning ignores the label.
    const struct {
        Bytes bytes;
        const char* label;
        std::string warning;
    } cases[] = {
        {{'G', 'I', 'F', '8', '8', 'a', 1, 0},
         "",
         "a picture image is not a JPEG, PNG or GIF and is left out"},
        {{'B', 'M', 1, 2, 3},
         "image/bmp",
         "a image/bmp image is not a JPEG, PNG or GIF and is left out"},
        {{0xFF}, "", "a picture image is not a JPEG, PNG or GIF and is left out"},
        {unreadable_jpeg, "", "a picture image is not a readable JPEG and is left out"},
        {png_header(10'000, 10'000), "",
         "an image has more than 20 million pixels and is left out"},
    };
    for (const auto& c : cases) {
        const auto ref = store_picture_image(document, c.bytes, c.label);
        ASSERT_FALSE(ref) << c.warning;
        EXPECT_EQ(ref.error(), c.warning);
    }
}

}  // namespace
}  // namespace ts::xfa

/*
 * Checks image preparation from file bytes to PDF objects, using small files built in memory. Two
 * helpers give the error text or the single picture of a file, and the tests compare sizes,
 * samples, resolution and the written form of the dictionary. The last test goes on to write
 * pictures into a document and looks at how profiles are shared.
 */
#include "create/prepared_image.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "cos/open.hpp"
#include "create/testing/image_files.hpp"
#include "create/testing/pdf_checks.hpp"
#include "filters/jpeg_decode.hpp"

namespace ts::create {
namespace {

using testing::Bytes;

// A file that is accepted gives an empty text, so a missing refusal shows up as a mismatch.
std::string error_of(const Bytes& bytes) {
    auto images = prepare_image_file("f.img", bytes);
    return images ? "" : images.error().display();
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failure an
// empty picture lets the calling test go on to its other checks.
PreparedImage only_image(const Bytes& bytes) {
    auto images = prepare_image_file("f.img", bytes);
    EXPECT_TRUE(images) << images.error().display();
    EXPECT_EQ(images ? images->size() : 0, 1u);
    return images && !images->empty() ? std::move(images->front()) : PreparedImage{};
}

std::string entries(const PreparedImage& image) {
    return cos::testing::written(cos::Object(image.dictionary));
}

TEST(PrepareImageFile, RefusalsNameTheFile) {
    // At 20 bytes the codestream ends too early: the two sizes and two offsets of its header fill
    // bytes 8 to 23.
    Bytes tiny_codestream{0xFF, 0x4F, 0xFF, 0x51};
    tiny_codestream.resize(20);
    struct Case {
        Bytes bytes;
        std::string error;
    };
    // JPEG segment lengths include their own two bytes: 1 is below the minimum, 9 asks for 7
    // payload bytes where one is left, and 4 leaves the frame header 2 bytes. With length 8 the
    // header is complete and its last byte gives 2 components.
    const Case cases[] = {
        {{0xFF}, "f.img: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image"},
        {{'%', 'P', 'D', 'F'}, "f.img: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image"},
        {{0xFF, 0xD8, 0x00}, "f.img: not a JPEG file"},
        {{0xFF, 0xD8, 0xFF, 0xD9}, "f.img: no image size"},
        {{0xFF, 0xD8, 0x00, 0xFF}, "f.img: truncated JPEG marker"},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00}, "f.img: truncated JPEG segment length"},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}, "f.img: invalid JPEG segment length"},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x09, 0}, "f.img: truncated JPEG segment"},
        {{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x04, 8, 0}, "f.img: bad frame header"},
        {{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x08, 8, 0, 1, 0, 1, 2},
         "f.img: 2 colour components are not supported"},
        {testing::jp2_file(0, 10), "f.img: unusual JPEG 2000 image size"},
        {testing::jp2_file(100001, 10), "f.img: unusual JPEG 2000 image size"},
        {{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A},
         "f.img: a JPEG 2000 file without a header"},
        {tiny_codestream, "f.img: a damaged JPEG 2000 codestream"},
        {testing::tiff_file({{4, 2, PHOTOMETRIC_PALETTE, 1, 8}}),
         "f.img: Palette(8) TIFF images aren't supported yet"},
        {testing::tiff_file({{4, 2, PHOTOMETRIC_MINISBLACK, 1, 4}}),
         "f.img: Gray(4) TIFF images aren't supported yet"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.bytes), c.error);
}

TEST(PrepareImageFile, JpegHeaderResolutionComponentsAndProfile) {
    // JFIF density in dots per centimetre.
    PreparedImage cm =
        only_image(testing::jpeg_file({.density = filters::JpegDensity{2, 100, 100}}));
    EXPECT_DOUBLE_EQ(cm.x_dpi, 254);
    EXPECT_DOUBLE_EQ(cm.y_dpi, 254);
    EXPECT_TRUE(cm.encoded);
    EXPECT_EQ(entries(cm), "<</ColorSpace /DeviceRGB/BitsPerComponent 8/Filter /DCTDecode>>");
    EXPECT_EQ(cm.width, 8u);
    EXPECT_EQ(cm.height, 4u);
    // Adobe's CMYK: /Decode comes first.
    PreparedImage cmyk = only_image(testing::jpeg_file({.components = 4}));
    EXPECT_EQ(entries(cmyk),
              "<</Decode [1 0 1 0 1 0 1 0]/ColorSpace /DeviceCMYK/BitsPerComponent 8/Filter "
              "/DCTDecode>>");

    const Bytes a{1, 2, 3}, b{4, 5};
    struct Case {
        std::vector<std::tuple<std::uint8_t, std::uint8_t, Bytes>> chunks;
        std::optional<Bytes> profile;
    };
    // Each chunk carries its number, the total and a part of the profile. The profile counts only
    // when it is whole: the null cases lack chunk 2 of 3, lack chunk 3 of 3, and disagree about
    // the total.
    const Case cases[] = {
        {{{1, 2, a}, {2, 2, b}}, Bytes{1, 2, 3, 4, 5}},
        {{{2, 2, b}, {1, 2, a}}, Bytes{1, 2, 3, 4, 5}},  // stored out of order
        {{{1, 3, a}, {3, 3, b}}, std::nullopt},
        {{{1, 3, a}, {2, 3, b}}, std::nullopt},
        {{{1, 2, a}, {2, 3, b}}, std::nullopt},
        {{{1, 1, a}}, a},
    };
    for (const Case& c : cases) {
        // Five bytes are no usable ICC profile, yet they are kept here; usability is decided when
        // the image is written.
        EXPECT_EQ(only_image(testing::jpeg_file({.icc_chunks = c.chunks})).icc_profile, c.profile);
    }
}

TEST(PrepareImageFile, JpegTurnedUprightByItsOrientation) {
    const std::uint32_t w = 40, h = 30;
    // The left half dark, the right half light.
    Bytes pixels(std::size_t{w} * h * 3);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) pixels[(y * w + x) * 3 + c] = x < w / 2 ? 20 : 230;
    // Orientation 6 asks for a clockwise quarter turn, so size and density must both swap sides:
    // 40 × 30 at 300 × 200 becomes 30 × 40 at 200 × 300.
    PreparedImage turned = only_image(testing::jpeg_file(
        {.width = w, .height = h, .density = filters::JpegDensity{1, 300, 200}, .orientation = 6},
        &pixels));
    EXPECT_EQ(turned.width, h);
    EXPECT_EQ(turned.height, w);
    EXPECT_DOUBLE_EQ(turned.x_dpi, 200);
    EXPECT_DOUBLE_EQ(turned.y_dpi, 300);
    EXPECT_EQ(entries(turned), "<</ColorSpace /DeviceRGB/BitsPerComponent 8/Filter /DCTDecode>>");
    // Rows are now h = 30 pixels long. Row 2, column 15 comes from old column 2 (20, dark) and row
    // 37 from old column 37 (230, light); the bounds 60 and 190 leave room for JPEG loss.
    const auto decoded = filters::decode_jpeg_samples(turned.data, h, w, 3).value();
    // A quarter turn clockwise puts the left half on top.
    EXPECT_LT(decoded[(2 * h + h / 2) * 3], 60);
    EXPECT_GT(decoded[((w - 3) * h + h / 2) * 3], 190);

    Bytes grey(std::size_t{w} * h);
    // The first 600 of 1200 pixels, the top 15 rows, are dark.
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = i < grey.size() / 2 ? 20 : 230;
    PreparedImage half = only_image(
        testing::jpeg_file({.width = w, .height = h, .components = 1, .orientation = 3}, &grey));
    EXPECT_EQ(half.width, w);
    EXPECT_EQ(entries(half), "<</ColorSpace /DeviceGray/BitsPerComponent 8/Filter /DCTDecode>>");
    const auto upside = filters::decode_jpeg_samples(half.data, w, h, 1).value();
    // Row 1, column 5 is taken from row 28, column 34 of the source.
    EXPECT_GT(upside[w + 5], 190);  // the light bottom is now on top
}

TEST(PrepareImageFile, PngColourAlphaAndResolution) {
    using testing::PngOptions;
    // The alpha channel is there but 255 everywhere, so no mask is made and 4 × 3 pixels leave 36
    // bytes of RGB.
    PngOptions opaque{.colour_type = PNG_COLOR_TYPE_RGBA, .pixel = {1, 2, 3, 255}};
    PreparedImage rgba = only_image(testing::png_file(opaque));
    EXPECT_EQ(entries(rgba), "<</ColorSpace /DeviceRGB/BitsPerComponent 8>>");
    EXPECT_FALSE(rgba.soft_mask);
    EXPECT_EQ(rgba.data.size(), 4u * 3 * 3);
    // One pixel at 254 is enough for a mask; number 5 is the second pixel of the second row.
    opaque.odd_pixels = {{5, {1, 2, 3, 254}}};
    PreparedImage one_translucent = only_image(testing::png_file(opaque));
    ASSERT_TRUE(one_translucent.soft_mask);
    EXPECT_EQ(one_translucent.soft_mask->alpha[5], 254);
    EXPECT_EQ(cos::testing::written(cos::Object(one_translucent.soft_mask->dictionary)),
              "<</Type /XObject/Subtype /Image/Width 4/Height 3/ColorSpace "
              "/DeviceGray/BitsPerComponent 8>>");

    // The pixels use palette entry 1, with colour (200, 100, 50) and alpha 0. The palette must
    // come out as RGB with a mask, and the colour is kept even where it is fully transparent.
    PngOptions palette{.colour_type = PNG_COLOR_TYPE_PALETTE,
                       .pixel = {1},
                       .palette = {{0, 0, 0}, {200, 100, 50}},
                       .palette_alpha = {255, 0}};
    PreparedImage indexed = only_image(testing::png_file(palette));
    EXPECT_EQ(entries(indexed), "<</ColorSpace /DeviceRGB/BitsPerComponent 8>>");
    ASSERT_TRUE(indexed.soft_mask);
    EXPECT_EQ(indexed.soft_mask->alpha[0], 0);
    EXPECT_EQ(indexed.data[0], 200);

    PreparedImage grey16 = only_image(testing::png_file(
        {.colour_type = PNG_COLOR_TYPE_GRAY, .bit_depth = 16, .pixel = {0xAB, 0xCD}}));
    EXPECT_EQ(entries(grey16), "<</ColorSpace /DeviceGray/BitsPerComponent 8>>");
    EXPECT_EQ(grey16.data, Bytes(12, 0xAB));

    PreparedImage metre = only_image(testing::png_file({.phys = {{11811, PNG_RESOLUTION_METER}}}));
    EXPECT_NEAR(metre.x_dpi, 299.9994, 1e-9);
    // The same number without a known unit says nothing about size, so the default of 72 stays.
    PreparedImage unknown =
        only_image(testing::png_file({.phys = {{11811, PNG_RESOLUTION_UNKNOWN}}}));
    EXPECT_EQ(unknown.x_dpi, 72);
    const Bytes profile = testing::srgb_profile();
    EXPECT_EQ(only_image(testing::png_file({.icc = profile})).icc_profile, profile);
}

TEST(PrepareImageFile, TiffPagesInOrderWithTheirResolution) {
    using testing::TiffPage;
    // The pages differ in sample layout, so each must be prepared by its own settings. The second
    // has 5 × 4 = 20 samples; the third packs 16 one-bit pixels into 2 bytes, and 0xF0 inverted is
    // 0x0F.
    auto pages = prepare_image_file(
        "scan.tif", testing::tiff_file({{3, 2, PHOTOMETRIC_RGB, 3, 8, 10},
                                        {5, 4, PHOTOMETRIC_MINISBLACK, 1, 16, 0x80},
                                        {16, 1, PHOTOMETRIC_MINISWHITE, 1, 1, 0xF0}}));
    ASSERT_TRUE(pages) << pages.error().display();
    ASSERT_EQ(pages->size(), 3u);
    EXPECT_EQ((*pages)[0].width, 3u);
    EXPECT_EQ(entries((*pages)[0]), "<</ColorSpace /DeviceRGB/BitsPerComponent 8>>");
    EXPECT_EQ((*pages)[1].data, Bytes(20, 0x80));  // the high byte of 0x8080
    EXPECT_EQ(entries((*pages)[2]), "<</ColorSpace /DeviceGray/BitsPerComponent 1>>");
    EXPECT_EQ((*pages)[2].data, (Bytes{0x0F, 0x0F}));  // white-is-zero turned black-is-zero

    struct Case {
        std::optional<float> x;
        std::optional<std::uint16_t> unit;
        double dpi;
    };
    // Without a unit the number counts as per inch. A missing or zero resolution counts as 72 in
    // the given unit, so centimetres give 72 × 2.54 = 182.88; half a dot per inch also falls back
    // to 72.
    const Case cases[] = {
        {300, std::nullopt, 300}, {std::nullopt, RESUNIT_CENTIMETER, 182.88},
        {0, RESUNIT_INCH, 72},    {0, RESUNIT_CENTIMETER, 182.88},
        {0.5, RESUNIT_INCH, 72},  {118.11f, RESUNIT_CENTIMETER, 118.11f * 2.54},
    };
    for (const Case& c : cases) {
        TiffPage page{.x_resolution = c.x, .unit = c.unit};
        EXPECT_NEAR(only_image(testing::tiff_file({page})).x_dpi, c.dpi, 1e-3)
            << c.x.value_or(-1) << " " << c.unit.value_or(0);
    }
    // The second sample of each pixel becomes the mask, one byte for each of the 2 × 2 pixels.
    PreparedImage grey_alpha =
        only_image(testing::tiff_file({{2, 2, PHOTOMETRIC_MINISBLACK, 2, 8, 0x40}}));
    EXPECT_EQ(entries(grey_alpha), "<</ColorSpace /DeviceGray/BitsPerComponent 8>>");
    ASSERT_TRUE(grey_alpha.soft_mask);
    EXPECT_EQ(grey_alpha.soft_mask->alpha, Bytes(4, 0x40));
}

TEST(PrepareImageFile, GifBmpAndJpeg2000) {
    // Both palette entries have equal red, green and blue, so the picture comes out as grey.
    PreparedImage grey = only_image(testing::gif_file(3, 2, {{9, 9, 9}, {200, 200, 200}}, {0, 1}));
    EXPECT_EQ(entries(grey), "<</ColorSpace /DeviceGray/BitsPerComponent 8>>");
    EXPECT_EQ(grey.data, (Bytes{9, 200, 9, 200, 9, 200}));
    PreparedImage colour = only_image(testing::gif_file(2, 1, {{9, 8, 7}}, {0}));
    EXPECT_EQ(entries(colour), "<</ColorSpace /DeviceRGB/BitsPerComponent 8>>");
    EXPECT_EQ(colour.data, (Bytes{9, 8, 7, 9, 8, 7}));
    // Rows stored interlaced come back in picture order; a frame at an
    // offset leaves the rest of the screen transparent, as does its
    // transparent index.
    std::vector<GifPixelType> rows;
    // Nine rows touch all four GIF passes: rows 0 and 8, then 4, then 2 and 6, then the odd ones.
    // The alternating values reveal an odd row that lands in an even one's place.
    for (int y = 0; y < 9; ++y) rows.push_back(static_cast<GifPixelType>(y % 2));
    // The frame is 1 pixel wide at column 1 of a screen 2 wide, so column 0 stays uncovered: value
    // 0, alpha 0.
    PreparedImage interlaced =
        only_image(testing::gif_file(1, 9, {{10, 10, 10}, {250, 250, 250}}, rows, true, -1, 1, 0));
    EXPECT_EQ(interlaced.width, 2u);
    EXPECT_EQ(interlaced.data,
              (Bytes{0, 10, 0, 250, 0, 10, 0, 250, 0, 10, 0, 250, 0, 10, 0, 250, 0, 10}));
    ASSERT_TRUE(interlaced.soft_mask);
    EXPECT_EQ(Bytes(interlaced.soft_mask->alpha.begin(), interlaced.soft_mask->alpha.begin() + 4),
              (Bytes{0, 255, 0, 255}));
    // Index 1 is the transparent one; its pixel comes out cleared to 0 rather than as (4, 5, 6).
    PreparedImage keyed =
        only_image(testing::gif_file(2, 1, {{1, 2, 3}, {4, 5, 6}}, {0, 1}, false, 1));
    ASSERT_TRUE(keyed.soft_mask);
    EXPECT_EQ(keyed.soft_mask->alpha, (Bytes{255, 0}));
    EXPECT_EQ(keyed.data, (Bytes{1, 2, 3, 0, 0, 0}));

    PreparedImage tiled = only_image(testing::tiled_tiff_file(20, 18));
    EXPECT_EQ(tiled.width, 20u);
    EXPECT_EQ(tiled.height, 18u);
    ASSERT_EQ(tiled.data.size(), 20u * 18 * 3);
    // The steps of 17 and 19 visit just the four corners; each pixel holds x, y and x + y, so (19,
    // 17) reads 19, 17, 36.
    for (std::uint32_t y = 0; y < 18; y += 17)
        for (std::uint32_t x = 0; x < 20; x += 19) {
            const std::uint8_t* p = tiled.data.data() + (y * 20 + x) * 3;
            EXPECT_EQ(Bytes(p, p + 3),
                      (Bytes{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                             static_cast<std::uint8_t>(x + y)}))
                << x << " " << y;
        }

    PreparedImage bmp = only_image(testing::bmp_file(3, 2, 10, 20, 30, 11811));
    EXPECT_EQ(bmp.x_dpi, 72);
    EXPECT_EQ(bmp.width, 3u);
    EXPECT_EQ(entries(bmp), "<</ColorSpace /DeviceRGB/BitsPerComponent 8>>");
    Bytes bmp_pixels;
    for (int i = 0; i < 6; ++i) bmp_pixels.insert(bmp_pixels.end(), {10, 20, 30});
    EXPECT_EQ(bmp.data, bmp_pixels);

    Bytes resc{0x0B, 0x13, 0, 1, 0x0B, 0x13, 0, 1, 0, 0};  // 2835 / 1 per metre
    const Bytes res = testing::jp2_box("res ", testing::jp2_box("resc", resc));
    PreparedImage jp2 = only_image(testing::jp2_file(640, 480, res));
    // 2835 per metre × 0.0254 = 72.009 dpi.
    EXPECT_NEAR(jp2.x_dpi, 72.009, 1e-9);
    EXPECT_EQ(jp2.width, 640u);
    EXPECT_EQ(jp2.height, 480u);
    // There is no /ColorSpace entry: PDF lets a JPXDecode image leave its colour space to the JPEG
    // 2000 data.
    EXPECT_EQ(entries(jp2), "<</Filter /JPXDecode>>");
    EXPECT_TRUE(jp2.encoded);

    Bytes codestream{0xFF, 0x4F, 0xFF, 0x51, 0, 0x29, 0, 0};
    // The four numbers are the far edges and then the offsets: the picture is 110 - 10 = 100 wide
    // and 60 - 20 = 40 high.
    for (std::uint32_t v : {110u, 60u, 10u, 20u}) testing::put_be32(codestream, v);
    PreparedImage j2k = only_image(codestream);
    EXPECT_EQ(j2k.width, 100u);
    EXPECT_EQ(j2k.height, 40u);
}

TEST(PrepareImageFile, HugeDeclaredSizesAreRefusedBeforeDecoding) {
    // 100 bytes or so that declare 65535 × 65535 pixels: 17 GB of RGBA.
    Bytes gif = testing::gif_file(2, 2, {{1, 2, 3}}, {0});
    // Bytes 6 to 9 hold the width and height of the GIF screen, two bytes each.
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
    EXPECT_LT(gif.size(), 120u);
    EXPECT_EQ(error_of(gif), "f.img: image too large");
    Bytes bmp = testing::bmp_file(2, 2, 1, 2, 3);
    // 32767 × 32767, the largest the decoder reads: 4 GiB of RGBA.
    for (int at : {18, 22}) {
        // BMP width and height start at bytes 18 and 22, low byte first, so FF 7F reads as 0x7FFF
        // = 32767.
        bmp[at] = 0xFF;
        bmp[at + 1] = 0x7F;
    }
    EXPECT_EQ(error_of(bmp), "f.img: image too large");
}

TEST(AddImageXobject, ProfilesUsableAndSharedPerCache) {
    cos::Document document = cos::new_document();
    IccProfileCache cache;
    const Bytes rgb_profile = testing::icc_profile("RGB ");
    // Sets the profile after preparation, so that add_image_xobject can be given pairs that do not
    // fit.
    const auto with_profile = [&](int components, const Bytes& profile) {
        PreparedImage image = only_image(testing::jpeg_file({.components = components}));
        image.icc_profile = profile;
        return image;
    };
    const std::uint32_t first = add_image_xobject(document, with_profile(3, rgb_profile), cache);
    const std::uint32_t second = add_image_xobject(document, with_profile(3, rgb_profile), cache);
    const auto space_of = [&](std::uint32_t number) {
        return cos::testing::written(
            *cos::dict_get(testing::dict_of(cos::get_object(document, number)), "ColorSpace"));
    };
    // Equal text means the same object number: the second image refers to the stream written for
    // the first.
    EXPECT_EQ(space_of(first), space_of(second));
    EXPECT_EQ(cache.size(), 1u);
    // An empty cache knows nothing of the first stream, so the same profile is written again under
    // a new number.
    IccProfileCache other;
    EXPECT_NE(space_of(add_image_xobject(document, with_profile(3, rgb_profile), other)),
              space_of(first));
    // A grey image with an RGB profile, and a profile too short, keep the device space.
    EXPECT_EQ(space_of(add_image_xobject(document, with_profile(1, rgb_profile), cache)),
              "/DeviceGray");
    EXPECT_EQ(space_of(add_image_xobject(document, with_profile(3, Bytes(100, 0)), cache)),
              "/DeviceRGB");
    const cos::Dictionary image = testing::dict_of(cos::get_object(document, first));
    // /ColorSpace keeps its place at the front although its value was replaced; with no mask there
    // is no /SMask.
    EXPECT_EQ(testing::keys_of(image),
              "/ColorSpace/BitsPerComponent/Filter/Type/Subtype/Width/Height");
    // The array is /ICCBased followed by the reference, hence element 1.
    const cos::Reference icc = *(*cos::dict_get(image, "ColorSpace")->as_array())[1].as_ref();
    EXPECT_EQ(
        cos::testing::written(cos::Object(testing::dict_of(cos::get_object(document, icc.number)))),
        "<</N 3/Alternate /DeviceRGB/Filter /FlateDecode>>");
}

}  // namespace
}  // namespace ts::create

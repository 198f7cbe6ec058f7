/*
 * Encodes small pictures and reads them back, mostly with ImageMagick commands run through
 * PrintOracle, so that the PNG and TIFF writers are judged by an independent reader. JPEG colours
 * and the orientation cases go through the render library's own decoder instead. The remaining
 * test checks that sizes not covered by the pixels are refused.
 */
#include "engine/picture_codecs.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/picture_files.hpp"
#include "print/testing/print_oracle.hpp"
#include "render/picture_decoder.hpp"

namespace ts::engine {
namespace {

using print::testing::PrintOracle;

std::vector<render::Rgba> flat(std::uint32_t count, render::Rgba colour) {
    return std::vector<render::Rgba>(count, colour);
}

// EXPECT_TRUE records a failure but doesn't stop, so a failed decode returns an empty picture.
// first_pixel then answers -1 for each channel instead of reading past the end.
render::DecodedPicture decoded(const cos::Bytes& file) {
    render::PictureDecode result = render::decode_picture(file, 1'000'000, 64 << 20);
    EXPECT_TRUE(std::holds_alternative<render::DecodedPicture>(result));
    return std::get_if<render::DecodedPicture>(&result) ? std::get<render::DecodedPicture>(result)
                                                        : render::DecodedPicture{};
}

std::array<int, 4> first_pixel(const render::DecodedPicture& picture) {
    if (picture.rgba.size() < 4) return {-1, -1, -1, -1};
    return {picture.rgba[0], picture.rgba[1], picture.rgba[2], picture.rgba[3]};
}

// Transparent and half-transparent premultiplied pixels: PNG undoes the
// premultiplication, JPEG and TIFF lay them over white.
TEST(PictureCodecs, PremultipliedPixelsAreUndoneOrLaidOverWhite) {
    struct Case {
        render::Rgba pixel;
        std::array<int, 4> png;
        std::array<int, 3> over_white;
    };
    // For the middle row, PNG gives (64 × 255 + 64) / 128 = 128 for red. Over white, 127 is added
    // to each channel, giving 191, 127 and 127.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255}},
        {{64, 0, 0, 128}, {128, 0, 0, 128}, {191, 127, 127}},
        {{10, 20, 30, 255}, {10, 20, 30, 255}, {10, 20, 30}},
    };
    PrintOracle oracle;
    for (const Case& c : cases) {
        const auto pixels = flat(16 * 16, c.pixel);
        // value() throws when the encoder refused, which fails the test at that point.
        oracle.file("p.png", encode_png(16, 16, pixels).value());
        // The fx expressions scale each channel to 0–255 and round it, so the printed text doesn't
        // depend on ImageMagick's internal depth and can be compared exactly.
        const auto png =
            PrintOracle::run("convert " + oracle.quoted("p.png") +
                             " -format '%[fx:int(255*p{0,0}.r+0.5)] %[fx:int(255*p{0,0}.g+0.5)] "
                             "%[fx:int(255*p{0,0}.b+0.5)] %[fx:int(255*p{0,0}.a+0.5)]' info:");
        EXPECT_EQ(png.out, fmt::format("{} {} {} {}", c.png[0], c.png[1], c.png[2], c.png[3]));
        const std::array<int, 4> jpeg =
            first_pixel(decoded(encode_jpeg(16, 16, pixels, 100, 72).value()));
        // JPEG is lossy even at quality 100, hence the tolerance of 2. The flat 16 × 16 picture
        // has no edges that could add to the error.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(jpeg[i], c.over_white[i], 2);
        oracle.file("p.tif", encode_tiff(16, 16, pixels, 72).value());
        const auto tiff = PrintOracle::run("convert " + oracle.quoted("p.tif") +
                                           " -format '%[fx:int(255*p{0,0}.r+0.5)] "
                                           "%[fx:int(255*p{0,0}.g+0.5)] "
                                           "%[fx:int(255*p{0,0}.b+0.5)]' info:");
        EXPECT_EQ(tiff.out,
                  fmt::format("{} {} {}", c.over_white[0], c.over_white[1], c.over_white[2]));
    }
}

// ImageMagick reads the size, the density and the compression each writer
// records.
TEST(PictureCodecs, IndependentReaderSeesSizeDensityAndCompression) {
    PrintOracle oracle;
    const auto pixels = flat(30 * 20, {200, 100, 50, 255});
    // Quality 0 must still produce a file, as it is raised to 1. The resolution has more decimals
    // than either format keeps: JPEG rounds it to 745, TIFF to 744.73.
    oracle.file("a.jpg", encode_jpeg(30, 20, pixels, 0, 744.7272).value());
    oracle.file("a.tif", encode_tiff(30, 20, pixels, 744.7272).value());
    oracle.file("a.png", encode_png(30, 20, pixels).value());
    const std::string format = " -format '%m %w %h %x %y %U %C' ";
    EXPECT_EQ(PrintOracle::run("identify" + format + oracle.quoted("a.jpg")).out,
              "JPEG 30 20 745 745 PixelsPerInch JPEG");
    // The rational 74473/100, which ImageMagick reads as a float.
    EXPECT_EQ(PrintOracle::run("identify -format '%m %w %h %[fx:resolution.x] "
                               "%[fx:resolution.y] %U %C' " +
                               oracle.quoted("a.tif"))
                  .out,
              "TIFF 30 20 744.73 744.73 PixelsPerInch LZW");
    // The PNG writer is given no resolution, so just the format and size are compared.
    EXPECT_EQ(PrintOracle::run("identify -format '%m %w %h' " + oracle.quoted("a.png")).out,
              "PNG 30 20");
}

// Ten pixels fill two whole rows of four, not the four rows asked for. The last call has width 0,
// which must be refused before anything divides by it.
TEST(PictureCodecs, ShortPixelsAreRefused) {
    const auto pixels = flat(10, {});
    EXPECT_FALSE(encode_png(4, 4, pixels));
    EXPECT_FALSE(encode_jpeg(4, 4, pixels, 90, 72));
    EXPECT_FALSE(encode_tiff(4, 4, pixels, 72));
    EXPECT_FALSE(encode_tiff(0, 4, pixels, 72));
}

// A 32 × 16 picture, red on the left half and blue on the right: EXIF 6
// (turn a quarter clockwise to view) puts red on top, 8 puts red below,
// 3 puts red on the right and 2 (mirrored) too.
TEST(PictureCodecs, OrientationTagTurnsThePictureUpright) {
    // Green is never set and stays 0. Rows are 32 pixels long, so i % 32 is the column.
    cos::Bytes rgb(32 * 16 * 3);
    for (std::size_t i = 0; i < 32 * 16; ++i) {
        const bool left = i % 32 < 16;
        rgb[3 * i] = left ? 255 : 0;
        rgb[3 * i + 2] = left ? 0 : 255;
    }
    struct Case {
        std::uint16_t exif;
        std::uint32_t width, height;
        bool red_first;  // the first pixel (top left) is red
        bool red_last;   // the last pixel (bottom right) is red
    };
    // The two corners and the size show which way the halves moved. They can't tell 3 from 2,
    // since all rows of the source are alike and a half turn looks the same as a mirror.
    const Case cases[] = {{1, 32, 16, true, false},
                          {6, 16, 32, true, false},
                          {8, 16, 32, false, true},
                          {3, 32, 16, false, true},
                          {2, 32, 16, false, true}};
    for (const Case& c : cases) {
        const render::DecodedPicture upright =
            upright_picture(decoded(testing::jpeg_with_orientation(rgb, 32, 16, c.exif)));
        EXPECT_EQ(upright.width, c.width) << c.exif;
        EXPECT_EQ(upright.height, c.height) << c.exif;
        // Stops the test here on a wrong size, because the next checks index the first and last
        // pixels directly.
        ASSERT_EQ(upright.rgba.size(), std::size_t{32} * 16 * 4);
        // Red is near 255 in one half and near 0 in the other, so a threshold of 128 leaves ample
        // room for JPEG loss.
        EXPECT_EQ(upright.rgba[0] > 128, c.red_first) << c.exif;
        // Four bytes from the end is the red channel of the last RGBA pixel.
        EXPECT_EQ(upright.rgba[upright.rgba.size() - 4] > 128, c.red_last) << c.exif;
    }
}

}  // namespace
}  // namespace ts::engine

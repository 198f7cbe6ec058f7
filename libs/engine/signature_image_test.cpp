/*
 * Checks picture decoding and background removal through the public functions, with small pictures
 * encoded on the spot. The refusal cases go through refusal(), which reduces a decode to its error
 * kind; the others look at sizes and single bytes of the decoded pixels. The transparency test
 * also decodes the PNG that the record carries, to show that it agrees with the pixels beside it.
 */
#include "engine/signature_image.hpp"

#include <gtest/gtest.h>

#include <random>

#include "create/image_export.hpp"
#include "engine/testing/picture_files.hpp"
#include "filters/jpeg_encode.hpp"

namespace ts::engine {
namespace {

using ImageKind = SignatureImageError::Kind;

cos::Bytes grey_rgb(std::uint32_t width, std::uint32_t height, std::uint8_t value = 90) {
    return cos::Bytes(std::size_t{width} * height * 3, value);
}

cos::Bytes jpeg(std::uint32_t width, std::uint32_t height) {
    return filters::encode_jpeg_samples(grey_rgb(width, height), 3, width, height, 80).value();
}

// No value means that the file was accepted, so accepted and refused files can share one table.
std::optional<ImageKind> refusal(const cos::Bytes& file) {
    const auto image = decode_signature_image(file);
    if (image) return std::nullopt;
    return image.error().kind;
}

TEST(SignatureImage, FilesOutsideTheLimitsAreRefusedBeforeDecoding) {
    // Right leading bytes followed by zeros, one byte over the limit: the size must be what
    // refuses it, not the type.
    cos::Bytes big_png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    big_png.resize(4'194'305);
    const cos::Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    const cos::Bytes bmp = {'B', 'M', 30, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0};
    struct Case {
        const char* name;
        cos::Bytes file;
        std::optional<ImageKind> kind;
    };
    // The two size cases hit different limits. 9000 × 16 is only 144,000 pixels but too wide,
    // while 6000 × 6000 has both sides under 8192 but 36,000,000 pixels, over 33,554,432. The
    // damaged file begins like a JPEG, so it passes the type check and fails in the decoder.
    const Case cases[] = {
        {"gif", gif, ImageKind::UnsupportedType},
        {"bmp", bmp, ImageKind::UnsupportedType},
        {"text", cos::Bytes{'h', 'i'}, ImageKind::UnsupportedType},
        {"4 MiB + 1", big_png, ImageKind::TooLarge},
        {"9000 wide", testing::jpeg_claiming_size(grey_rgb(16, 16), 16, 16, 9000, 16),
         ImageKind::TooLarge},
        {"6000 square", testing::jpeg_claiming_size(grey_rgb(16, 16), 16, 16, 6000, 6000),
         ImageKind::TooLarge},
        {"damaged", cos::Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 1}, ImageKind::Decode},
        {"small", jpeg(40, 30), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.file), c.kind) << c.name;
    EXPECT_EQ(signature_image_error_text({ImageKind::UnsupportedType, {}}),
              "Choose a PNG or JPEG image.");
    EXPECT_EQ(signature_image_error_message({ImageKind::TooLarge, {}}),
              "Choose an image smaller than 4 MiB and 32 megapixels (at most 8192 pixels per "
              "side).");
}

TEST(SignatureImage, LargePicturesAreReducedAndTurnedUpright) {
    // 25,000,000 pixels are allowed in a file but not in a record, so the picture is shrunk by
    // 2048 / 5000 instead of refused.
    const auto large = decode_signature_image(jpeg(5000, 5000));
    ASSERT_TRUE(large) << signature_image_error_text(large.error());
    EXPECT_EQ(large->width, 2048u);
    EXPECT_EQ(large->height, 2048u);
    EXPECT_EQ(large->rgba->size(), std::size_t{2048} * 2048 * 4);
    // Red of pixel 1000 in the top row; the tolerance allows for JPEG loss.
    EXPECT_NEAR((*large->rgba)[4 * 1000], 90, 3);

    // Orientation 6 asks for a quarter turn, so 64 × 16 must come out as 16 × 64.
    const auto turned =
        decode_signature_image(testing::jpeg_with_orientation(grey_rgb(64, 16), 64, 16, 6));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width, 16u);
    EXPECT_EQ(turned->height, 64u);
}

// The picture's PNG is the one made here, and it obeys the limit too.
TEST(SignatureImage, APngOverTheLimitIsRefused) {
    std::mt19937 random(7);
    // 2048 × 2048 is exactly the pixel limit, so the noise is not shrunk, which would smooth it
    // and make its PNG smaller.
    cos::Bytes noise(std::size_t{2048} * 2048 * 3);
    for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
    const cos::Bytes file = filters::encode_jpeg_samples(noise, 3, 2048, 2048, 40).value();
    // Without this check the refusal below could come from the size of the JPEG itself rather than
    // from the PNG made of it.
    ASSERT_LE(file.size(), kMaxSignatureFileBytes);
    EXPECT_EQ(refusal(file), ImageKind::TooLarge);
}

TEST(SignatureImage, LightPaperBecomesTransparent) {
    struct Case {
        std::array<std::uint8_t, 4> pixel;
        std::uint8_t softness;
        std::uint8_t alpha;
    };
    // The threshold is 245 throughout. A darkest channel of 230 gives 15 / 35 of 255, which rounds
    // to 109; 210 is exactly 35 darker and stays opaque; the black pixel keeps its own alpha of
    // 200 rather than rising to 255.
    const Case cases[] =
        {
            {{250, 250, 250, 255}, 35, 0},  {{230, 240, 250, 255}, 35, 109},
            {{0, 0, 0, 200}, 35, 200},      {{210, 220, 230, 255}, 35, 255},
            {{244, 250, 250, 255}, 0, 255},  // softness 0 is a hard cut at the threshold
            {{245, 250, 250, 255}, 0, 0},
        };
    for (const Case& c : cases) {
        cos::Bytes rgba;
        for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), c.pixel.begin(), c.pixel.end());
        const auto image = decode_signature_image(create::write_rgba_png(2, 2, rgba).value());
        ASSERT_TRUE(image);
        const auto clear = make_background_transparent(*image, 245, c.softness);
        ASSERT_TRUE(clear);
        EXPECT_EQ((*clear->rgba)[3], c.alpha) << int(c.pixel[0]);
        EXPECT_EQ((*clear->rgba)[0], c.pixel[0]);  // colours stay
        // The record's PNG holds the same alpha.
        const auto again = decode_signature_image(*clear->png);
        ASSERT_TRUE(again);
        // Only alpha is compared after the second decoding, since colours may suffer from a
        // decoder's premultiplied alpha.
        EXPECT_EQ((*again->rgba)[3], c.alpha);
    }
    // Claims 16 pixels but holds the default empty buffer, so it must be refused before a pixel is
    // read.
    SignatureImage short_pixels;
    short_pixels.width = 4;
    short_pixels.height = 4;
    EXPECT_EQ(make_background_transparent(short_pixels, 245, 35).error().kind, ImageKind::TooLarge);
}

}  // namespace
}  // namespace ts::engine

/*
 * Encodes a flat CMYK picture and decodes it again, to show that the ink values survive the round
 * trip and that a grey file is refused as CMYK.
 */
#include "filters/jpeg_decode.hpp"

#include <gtest/gtest.h>

#include "filters/jpeg_encode.hpp"

namespace ts::filters {
namespace {

TEST(JpegSamples, CmykIsReadBackAsStoredAndOnlyFromAdobeFiles) {
    Bytes cmyk;
    for (int i = 0; i < 16 * 16; ++i) {
        for (const int v : {20, 90, 160, 230}) cmyk.push_back(static_cast<std::uint8_t>(v));
    }
    const std::optional<Bytes> jpeg = encode_jpeg_samples(cmyk, 4, 16, 16, 95);
    ASSERT_TRUE(jpeg.has_value());
    const std::optional<Bytes> read = decode_jpeg_samples(*jpeg, 16, 16, 4);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), cmyk.size());
    // JPEG is lossy, hence the tolerance of 3; inverted inks would still fail, as 20 would come
    // back near 235.
    for (std::size_t i = 0; i < cmyk.size(); ++i) EXPECT_NEAR((*read)[i], cmyk[i], 3) << i;
    // A grey file has no Adobe marker and no CMYK to give.
    EXPECT_FALSE(
        decode_jpeg_samples(
            encode_jpeg_samples(Bytes(16 * 16, 128), 1, 16, 16, 75).value_or(Bytes{}), 16, 16, 4)
            .has_value());
}

}  // namespace
}  // namespace ts::filters

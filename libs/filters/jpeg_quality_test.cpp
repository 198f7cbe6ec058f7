/*
 * Checks the estimate against JPEGs written by the project's own encoder at known qualities, and
 * against hand-made or cut data that holds no complete table with id 0.
 */
#include "filters/jpeg_quality.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "filters/jpeg_encode.hpp"

namespace ts::filters {
namespace {

Bytes written_at(int quality) {
    const Bytes samples(16 * 16, 128);
    return encode_jpeg_samples(samples, 1, 16, 16, quality).value_or(Bytes{});
}

TEST(JpegQuality, TheQualityAJpegWasWrittenAtIsFound) {
    // Qualities 1 and 2 are close: at 1 all entries clamp to 255, a sum of 16320, while at 2 only
    // the entry 10 differs, becoming 250.
    for (const int quality : {1, 10, 40, 50, 75, 90, 100}) {
        EXPECT_EQ(jpeg_quality_estimate(written_at(quality)), quality) << quality;
    }
}

TEST(JpegQuality, DataWithoutALuminanceTableGiveNothing) {
    const Bytes jpeg = written_at(75);
    // The first table, cut before its end.
    std::size_t table = 2;
    while (table + 1 < jpeg.size() && !(jpeg[table] == 0xFF && jpeg[table + 1] == 0xDB)) ++table;
    // Without a table found, the cut at table + 20 would pass the end of the data.
    ASSERT_LT(table + 1, jpeg.size());
    const std::vector<Bytes> cases = {
        {},
        {0xFF, 0xD8},
        {0x00, 0xD8, 0xFF, 0xDB, 0x00, 0x43},
        // A scan before any table.
        {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02},
        // A table of another id only.
        {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x03, 0x01},
        Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(table + 20)),
    };
    for (const Bytes& data : cases) EXPECT_EQ(jpeg_quality_estimate(data), std::nullopt);
}

}  // namespace
}  // namespace ts::filters

/*
 * Tests the predictors through apply_predictor alone. TIFF cases are small rows worked out by
 * hand; PNG rows are mostly made by a filter written here, which the decoder must reverse for
 * several pixel layouts and row types. Further cases fix the order of parameter errors, the
 * handling of rows far longer than the data, and what is kept when a row type is invalid.
 */
#include "filters/predictor.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "filters/testing/bytes.hpp"

namespace ts::filters {
namespace {

using testing::sample_data;
using testing::to_bytes;

FilterSpec params(std::int64_t predictor, std::int64_t colors, std::int64_t bits,
                  std::int64_t columns) {
    FilterSpec p;
    p.predictor = predictor;
    p.colors = colors;
    p.bits_per_component = bits;
    p.columns = columns;
    return p;
}

StepResult run(const FilterSpec& p, Bytes data) {
    return apply_predictor(p, std::move(data), "FlateDecode");
}

// The prediction for one byte, from neighbours given as int so that the average and the Paeth
// distances cannot wrap. Types outside 1 to 4 predict 0, which leaves the byte as it is.
int predict(int type, int left, int up, int upper_left) {
    switch (type) {
        case 1:
            return left;
        case 2:
            return up;
        case 3:
            return (left + up) / 2;
        case 4: {
            const int p = left + up - upper_left;
            const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upper_left);
            return pa <= pb && pa <= pc ? left : pb <= pc ? up : upper_left;
        }
        default:
            return 0;
    }
}

// PNG-filters `data` in rows of `row_bytes`, row r with type types[r % n].
Bytes png_encode(const Bytes& data, std::size_t row_bytes, std::size_t bpp,
                 const std::vector<int>& types) {
    Bytes out;
    for (std::size_t start = 0, r = 0; start < data.size(); start += row_bytes, ++r) {
        const int type = types[r % types.size()];
        out.push_back(static_cast<std::uint8_t>(type));
        const std::size_t end = std::min(start + row_bytes, data.size());
        for (std::size_t i = start; i < end; ++i) {
            const std::size_t j = i - start;
            // Neighbours come from the unfiltered data, because the decoder predicts from bytes it
            // has already restored. Those outside the image count as 0.
            const int left = j >= bpp ? data[i - bpp] : 0;
            const int up = start > 0 ? data[i - row_bytes] : 0;
            const int upper_left = start > 0 && j >= bpp ? data[i - row_bytes - bpp] : 0;
            out.push_back(static_cast<std::uint8_t>(data[i] - predict(type, left, up, upper_left)));
        }
    }
    return out;
}

TEST(Predictor, OneLeavesDataAloneWhateverTheParameters) {
    const Bytes data = to_bytes("\x05\x01\x02");
    // No colours, 3 bits and -1 columns would each be refused with any other predictor.
    auto out = run(params(1, 0, 3, -1), data);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, data);
}

TEST(Predictor, ValidatesParametersInOrder) {
    // Cases with several bad values fix the order: the first has all four wrong and reports
    // Predictor, while later ones report BitsPerComponent before Colors and Colors before Columns.
    const struct {
        FilterSpec p;
        std::string detail;
    } cases[] = {
        {params(3, 0, 3, 0), "invalid Predictor 3"},
        {params(16, 1, 8, 1), "invalid Predictor 16"},
        {params(-2, 1, 8, 1), "invalid Predictor -2"},
        {params(2, 0, 3, 1), "invalid BitsPerComponent 3"},
        {params(12, 1, 32, 1), "invalid BitsPerComponent 32"},
        {params(2, 0, 8, 0), "invalid Colors 0"},
        {params(2, 256, 8, 1), "invalid Colors 256"},
        {params(10, 1, 8, -1), "invalid Columns -1"},
        {params(10, 1, 8, 0), "invalid Columns 0"},
        // Columns x Colors passes 2^64.
        {params(2, 4, 1, std::int64_t{1} << 62), "Columns 4611686018427387904 too large"},
        // Columns x Colors fits, but not with BitsPerComponent.
        {params(15, 1, 16, std::int64_t{1} << 61), "Columns 2305843009213693952 too large"},
    };
    for (const auto& c : cases) {
        auto out = run(c.p, to_bytes("\x01\x02\x03\x04"));
        ASSERT_FALSE(out) << c.detail;
        EXPECT_EQ(out.error().error, FilterError::corrupt("FlateDecode", c.detail));
        EXPECT_TRUE(out.error().partial.empty());
    }
}

TEST(Predictor, HugeRowsOverSmallDataAllocateNothingLarge) {
    // 2^60 bytes per row: valid, and the data is just one short row.
    const std::int64_t columns = std::int64_t{1} << 59;
    // Type 1 with 16-bit samples adds the byte two back: 3 + 1 and 4 + 2 give 4 and 6. The TIFF
    // case below has two colours of 8 bits and so looks two back as well.
    auto png = run(params(12, 1, 16, columns), to_bytes("\x01\x01\x02\x03\x04"));
    ASSERT_TRUE(png);
    EXPECT_EQ(*png, to_bytes("\x01\x02\x04\x06"));
    auto tiff = run(params(2, 2, 8, columns), to_bytes("\x01\x01\x02\x03"));
    ASSERT_TRUE(tiff);
    EXPECT_EQ(*tiff, to_bytes("\x01\x01\x03\x04"));
}

TEST(Predictor, TiffAddsTheSampleOneColourBack) {
    // In the RGB case the second row starts again from 5 5 5, untouched by the first. In the
    // 16-bit case 0x01FF + 0x0001 carries into the high byte as 0x0200, and adding 0xFFFF wraps
    // back to 0x01FF.
    const struct {
        const char* what;
        FilterSpec p;
        Bytes in;
        Bytes out;
    } cases[] = {
        {"8-bit RGB, two rows",
         params(2, 3, 8, 2),
         {10, 20, 30, 1, 2, 3, 5, 5, 5, 250, 1, 0},
         {10, 20, 30, 11, 22, 33, 5, 5, 5, 255, 6, 5}},
        {"8-bit wraps modulo 256", params(2, 1, 8, 3), {200, 100, 1}, {200, 44, 45}},
        {"short last row", params(2, 1, 8, 3), {1, 1, 1, 7, 1}, {1, 2, 3, 7, 8}},
        {"16-bit big-endian",
         params(2, 1, 16, 3),
         {0x01, 0xFF, 0x00, 0x01, 0xFF, 0xFF},
         {0x01, 0xFF, 0x02, 0x00, 0x01, 0xFF}},
        // 1-bit: each bit is the sum modulo 2 of itself and the one before.
        {"1-bit", params(2, 1, 1, 8), {0b10000001}, {0b11111110}},
        // 2-bit samples 1 1 1 become 1 2 3; the padding bits after them stay.
        {"2-bit with padding", params(2, 1, 2, 3), {0b01010111}, {0b01101111}},
        {"4-bit two colours", params(2, 2, 4, 2), {0x12, 0x34}, {0x12, 0x46}},
        {"empty", params(2, 1, 8, 4), {}, {}},
    };
    for (const auto& c : cases) {
        auto out = run(c.p, c.in);
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(*out, c.out) << c.what;
    }
}

TEST(Predictor, PngRowsDecodeWithEveryRowType) {
    const struct {
        std::int64_t colors;
        std::int64_t bits;
        std::int64_t columns;
        std::size_t bpp;
    } layouts[] = {{1, 8, 7, 1}, {3, 8, 5, 3}, {4, 16, 3, 8}, {1, 1, 20, 1}, {3, 2, 4, 1}};
    for (const auto& l : layouts) {
        // Rounded up to whole bytes: 20 one-bit columns take 3.
        const std::size_t row_bytes = (l.colors * l.bits * l.columns + 7) / 8;
        // Eleven and a half rows, so the last row is short.
        const Bytes data =
            sample_data(row_bytes * 23 / 2 + 1, static_cast<std::uint32_t>(row_bytes));
        // Nine types over twelve rows: all of 0 to 4 occur, 4 also follows itself, and the list
        // starts over at row 9.
        const Bytes encoded = png_encode(data, row_bytes, l.bpp, {0, 1, 2, 3, 4, 4, 3, 2, 1});
        // The same encoded rows must decode alike under each of the six PNG predictor numbers.
        for (std::int64_t predictor = 10; predictor <= 15; ++predictor) {
            auto out = run(params(predictor, l.colors, l.bits, l.columns), encoded);
            ASSERT_TRUE(out) << row_bytes;
            EXPECT_EQ(*out, data) << "row bytes " << row_bytes << ", predictor " << predictor;
        }
    }
}

TEST(Predictor, PngAverageDoesNotOverflowEightBits) {
    // Row 1: 200 200 (type 0). Row 2, Average: 100 + 200 / 2, then 0 plus
    // the mean of left 200 and up 200, which a byte-wide sum would wrap.
    auto out = run(params(12, 1, 8, 2), {0, 200, 200, 3, 100, 0});
    // A sum kept in one byte would be 400 - 256 = 144, and its half 72 instead of 200.
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (Bytes{200, 200, 200, 200}));
}

// The left value of 10 comes from 246 plus the 20 above it, wrapped at 256. The last byte is
// stored as 0, so the output shows the prediction itself: 40 for up, where upper left would give
// 20.
TEST(Predictor, PngPaethPrefersUpOverUpperLeftOnATie) {
    // Second row, second byte: left 10, up 40, upper-left 20 give p = 30,
    // at distance 10 from both up and upper-left and 20 from left.
    auto out = run(params(12, 1, 8, 2), {0, 20, 40, 4, 246, 0});
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (Bytes{20, 40, 10, 40}));
}

TEST(Predictor, PngBadRowTypeKeepsTheRowsBeforeIt) {
    auto out =
        apply_predictor(params(12, 1, 8, 2), {0, 1, 2, 2, 1, 1, 5, 9, 9, 0, 3, 3}, "LZWDecode");
    // Type 5 in the third row stops the decoding. The two rows before it, 1 2 and 2 3, are kept,
    // and the valid row after it is not decoded.
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().error, FilterError::corrupt("LZWDecode", "invalid PNG filter type 5"));
    EXPECT_EQ(out.error().partial, (Bytes{1, 2, 2, 3}));
}

}  // namespace
}  // namespace ts::filters

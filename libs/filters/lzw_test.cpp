/*
 * Tests the LZW decoder in two ways: round trips through the test encoder in its different modes,
 * and streams put together code by code with a bit writer where the exact width or table state
 * matters. The hand-made streams cover width changes, the end code, input that stops early, codes
 * outside the table and the output limit.
 */
#include "filters/lzw.hpp"

#include <gtest/gtest.h>

#include "filters/testing/bytes.hpp"
#include "filters/testing/lzw_encoder.hpp"

namespace ts::filters {
namespace {

using testing::BitWriter;
using testing::lzw_encode;
using testing::LzwOptions;
using testing::sample_data;
using testing::to_bytes;
using testing::to_string;

// Data over a small alphabet, long enough to fill the 4096-entry table many
// times over.
Bytes table_filling_data() {
    Bytes data(200000);
    std::uint32_t state = 7;
    for (auto& byte : data) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // period.
        byte = static_cast<std::uint8_t>('a' + (state >> 24) % 5);
    }
    return data;
}

// Success or another kind of error comes back as a marker text, so the caller's comparison fails
// with something readable instead of reading a missing error.
std::string lzw_corrupt_detail(const StepResult& result) {
    if (result || result.error().error.kind != FilterError::Kind::Corrupt) return "<not corrupt>";
    EXPECT_EQ(result.error().error.filter, "LZWDecode");
    return result.error().error.detail;
}

TEST(LzwDecode, DecodesTheClassicExample) {
    // "-----A---B" with early change: codes 256 45 258 258 65 259 66 257.
    const Bytes input = {0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01};
    // The first 258 arrives while it is being defined and gives "--"; the second gives "--" again
    // and defines 259 as "---". With the leading 45 that makes five dashes, then A, the three
    // dashes of 259, and B.
    auto decoded = lzw_decode(input, 100, true);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(to_string(*decoded), "-----A---B");
}

TEST(LzwDecode, RoundTripsEveryEncoderMode) {
    const Bytes data = table_filling_data();
    for (const bool early : {false, true}) {
        for (const bool clear_when_full : {false, true}) {
            for (const bool end_of_data : {false, true}) {
                const LzwOptions options{early, clear_when_full, end_of_data};
                auto decoded = lzw_decode(lzw_encode(data, options), data.size(), early);
                ASSERT_TRUE(decoded) << early << clear_when_full << end_of_data << ": "
                                     << decoded.error().error.message();
                EXPECT_EQ(*decoded, data) << early << clear_when_full << end_of_data;
            }
        }
    }
}

TEST(LzwDecode, RepeatedBytesUseTheCodeBeingDefined) {
    const Bytes data(5000, 'x');
    auto decoded = lzw_decode(lzw_encode(data), data.size(), true);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, data);
}

TEST(LzwDecode, EarlyChangeSettingMustMatchTheData) {
    const Bytes data = sample_data(4000);
    for (const bool early : {false, true}) {
        auto wrong = lzw_decode(lzw_encode(data, {.early_change = early}), data.size(), !early);
        // Either outcome counts: codes read at the wrong width may still be valid ones and decode
        // to other bytes without an error.
        EXPECT_TRUE(!wrong || *wrong != data) << early;
    }
}

// 254 literal codes leave the next free code at 511; one more makes it 512.
// With early change the 255th code is already 10 bits wide; without, the
// 256th is the first.
TEST(LzwDecode, WidthGrowsAtTheEarlyChangeBoundary) {
    for (const bool early : {false, true}) {
        // The first code adds no entry, so n codes leave the next free code at 257 + n.
        const unsigned nine_bit_codes = early ? 254 : 255;
        BitWriter writer;
        Bytes expected;
        for (unsigned i = 0; i < nine_bit_codes; ++i) {
            writer.put(i % 2 ? 'b' : 'a', 9);
            expected.push_back(i % 2 ? 'b' : 'a');
        }
        // This code shows which width was used: read as nine bits, 'z' (122) would come out as 61,
        // a '='.
        writer.put('z', 10);
        writer.put(257, 10);
        expected.push_back('z');
        auto decoded = lzw_decode(writer.finish(), 1000, early);
        ASSERT_TRUE(decoded) << early;
        EXPECT_EQ(*decoded, expected) << early;
    }
}

TEST(LzwDecode, StopsAtEndOfDataAndIgnoresTheRest) {
    BitWriter writer;
    writer.put('h', 9);
    writer.put('i', 9);
    writer.put(257, 9);
    writer.put('!', 9);
    auto decoded = lzw_decode(writer.finish(), 100, true);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(to_string(*decoded), "hi");
}

TEST(LzwDecode, InputEndingInsideACodeKeepsEarlierStrings) {
    BitWriter writer;
    writer.put('a', 9);
    writer.put(256, 9);  // clear
    writer.put('b', 9);
    writer.put('c', 9);
    writer.put(0b1111, 4);  // padded to a byte: six bits of a nine-bit code
    // The 40 bits hold four nine-bit codes and four bits more. The reader runs out inside the
    // fifth code, which the decoder takes as the end of the data, not as corruption.
    auto decoded = lzw_decode(writer.finish(), 100, true);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(to_string(*decoded), "abc");
}

TEST(LzwDecode, ReportsCodesOutsideTheTable) {
    struct Case {
        std::vector<unsigned> codes;  // all nine bits wide
        std::string detail;
        std::string partial;
    };
    // In the last case B and C define 258 and 259. Code 260 would still be accepted as the string
    // being defined, so 261 is the first one out of reach.
    const Case cases[] = {
        {{300}, "code 300 before any table entry", ""},
        {{'A', 256, 258}, "code 258 before any table entry", "A"},
        {{'A', 300}, "code 300 not in table (next 258)", "A"},
        {{'A', 'B', 'C', 261}, "code 261 not in table (next 260)", "ABC"},
    };
    for (const auto& c : cases) {
        BitWriter writer;
        for (const unsigned code : c.codes) writer.put(code, 9);
        auto decoded = lzw_decode(writer.finish(), 100, false);
        EXPECT_EQ(lzw_corrupt_detail(decoded), c.detail);
        if (!decoded) {
            EXPECT_EQ(to_string(decoded.error().partial), c.partial) << c.detail;
        }
    }
}

TEST(LzwDecode, LimitCountsTheWholeString) {
    // 'a' then the two-byte string "aa" (code 258) makes three bytes.
    BitWriter writer;
    writer.put('a', 9);
    writer.put(258, 9);
    const Bytes input = writer.finish();
    EXPECT_TRUE(lzw_decode(input, 3, true));
    // The 'a' had already fitted when the second string passes the limit, yet the failure carries
    // no partial output.
    auto over = lzw_decode(input, 2, true);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().error, FilterError::limit_exceeded(2));
    EXPECT_TRUE(over.error().partial.empty());
}

}  // namespace
}  // namespace ts::filters

/*
 * Tests filter names, error texts and apply_filters as a whole. Inputs are mostly built by
 * encoding known bytes with flate_encode, lzw_encode, hex_encode or png_up_rows, then decoded
 * through a chain and compared with the original. Damaged inputs are made by cutting an encoded
 * stream or adding a bad row. They are run in strict mode for the error, in lenient mode for the
 * bytes kept, or in both.
 */
#include "filters/filters.hpp"

#include <gtest/gtest.h>

#include "filters/testing/bytes.hpp"
#include "filters/testing/lzw_encoder.hpp"

namespace ts::filters {
namespace {

using testing::sample_data;
using testing::to_bytes;
using testing::to_string;

FilterSpec spec(FilterType type) { return FilterSpec{.kind = {type, {}}}; }

// A Flate step with a PNG predictor. `columns` must equal the row length given to png_up_rows, or
// the type bytes would be looked for in the wrong places.
FilterSpec png_flate(std::int64_t columns) {
    FilterSpec s = spec(FilterType::FlateDecode);
    s.predictor = 12;
    s.columns = columns;
    return s;
}

// Two upper-case digits per byte, high nibble first, then the end marker; 0x4A becomes "4A".
Bytes hex_encode(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    Bytes out;
    for (const auto b : bytes) {
        out.push_back(static_cast<std::uint8_t>(kDigits[b >> 4]));
        out.push_back(static_cast<std::uint8_t>(kDigits[b & 15]));
    }
    out.push_back('>');
    return out;
}

TEST(FilterNames, MapNamesAndAbbreviationsExactly) {
    const struct {
        std::string_view name;
        FilterType type;
    } cases[] = {
        {"FlateDecode", FilterType::FlateDecode},
        {"Fl", FilterType::FlateDecode},
        {"/FlateDecode", FilterType::FlateDecode},
        {"LZWDecode", FilterType::LZWDecode},
        {"LZW", FilterType::LZWDecode},
        {"ASCIIHexDecode", FilterType::ASCIIHexDecode},
        {"AHx", FilterType::ASCIIHexDecode},
        {"ASCII85Decode", FilterType::ASCII85Decode},
        {"A85", FilterType::ASCII85Decode},
        {"RunLengthDecode", FilterType::RunLengthDecode},
        {"RL", FilterType::RunLengthDecode},
        {"DCTDecode", FilterType::DCTDecode},
        {"DCT", FilterType::DCTDecode},
        {"JPXDecode", FilterType::JPXDecode},
        {"JBIG2Decode", FilterType::JBIG2Decode},
        {"CCITTFaxDecode", FilterType::CCITTFaxDecode},
        {"CCF", FilterType::CCITTFaxDecode},
        {"Crypt", FilterType::Crypt},
    };
    for (const auto& c : cases) {
        // Known types carry no text of their own, hence the empty second member.
        EXPECT_EQ(filter_kind_from_name(c.name), (FilterKind{c.type, {}})) << c.name;
    }
    // An abbreviation is not remembered: the name that comes back is the full one.
    EXPECT_EQ(filter_kind_name(filter_kind_from_name("AHx")), "ASCIIHexDecode");
    EXPECT_EQ(filter_kind_name(filter_kind_from_name("CCF")), "CCITTFaxDecode");
}

TEST(FilterNames, UnknownNamesBecomeOtherWithTheirText) {
    EXPECT_EQ(filter_kind_from_name("Foo"), (FilterKind{FilterType::Other, "Foo"}));
    // Case matters, and only one leading slash is dropped.
    EXPECT_EQ(filter_kind_from_name("flatedecode"), (FilterKind{FilterType::Other, "flatedecode"}));
    // One slash goes, which leaves "/Fl", and that matches no known name.
    EXPECT_EQ(filter_kind_from_name("//Fl"), (FilterKind{FilterType::Other, "/Fl"}));
    // 0xFF cannot occur in UTF-8, so the printed name has U+FFFD, the bytes EF BF BD, in its
    // place.
    EXPECT_EQ(filter_kind_name(filter_kind_from_name("A\xff")), "A\xEF\xBF\xBD");
}

TEST(FilterErrorText, ShowsEachVariant) {
    EXPECT_EQ(FilterError::corrupt("LZWDecode", "code 300 before any table entry").message(),
              "LZWDecode: corrupt data: code 300 before any table entry");
    EXPECT_EQ(FilterError::limit_exceeded(1073741824).message(),
              "decoded output exceeds the limit of 1073741824 bytes");
    EXPECT_EQ(FilterError::unsupported("DCTDecode").message(), "unsupported filter: DCTDecode");
}

// The limit of 3 is below the 9 input bytes on purpose: with no step to run, it does not apply.
TEST(ApplyFilters, EmptyChainCopiesTheInput) {
    const Bytes input = to_bytes("raw bytes");
    auto out = apply_filters({}, input, 3, true);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->bytes, input);
    EXPECT_FALSE(out->damaged);
}

TEST(ApplyFilters, RefusesUnsupportedStepsBeforeDecodingAnything) {
    // The Flate step would fail on this input; the refusal comes first.
    const Bytes garbage = to_bytes("not deflate");
    const struct {
        FilterKind second;
        std::string message;
    } cases[] = {
        {{FilterType::DCTDecode, {}}, "unsupported filter: DCTDecode"},
        {{FilterType::JPXDecode, {}}, "unsupported filter: JPXDecode"},
        {{FilterType::JBIG2Decode, {}}, "unsupported filter: JBIG2Decode"},
        {{FilterType::CCITTFaxDecode, {}}, "unsupported filter: CCITTFaxDecode"},
        {{FilterType::Crypt, {}}, "unsupported filter: Crypt"},
        {{FilterType::Other, "Foo"}, "unsupported filter: Foo"},
    };
    for (const auto& c : cases) {
        const FilterSpec chain[] = {spec(FilterType::FlateDecode), FilterSpec{.kind = c.second}};
        // The strict run is the telling one: without the check up front, it would report the Flate
        // step's corrupt data instead. Lenient mode must refuse the chain too.
        for (const bool strict : {true, false}) {
            auto out = apply_filters(chain, garbage, 1000, strict);
            ASSERT_FALSE(out);
            EXPECT_EQ(out.error().kind, FilterError::Kind::Unsupported);
            EXPECT_EQ(out.error().message(), c.message);
        }
    }
}

TEST(ApplyFilters, RunsStepsInOrder) {
    const Bytes original = sample_data(5000);
    // Encoding runs opposite to the chain: Flate is applied first here, so it is undone last.
    const Bytes input = hex_encode(flate_encode(original));
    const FilterSpec chain[] = {spec(FilterType::ASCIIHexDecode), spec(FilterType::FlateDecode)};
    auto out = apply_filters(chain, input, 1 << 20, true);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->bytes, original);
    EXPECT_FALSE(out->damaged);
}

TEST(ApplyFilters, LimitBoundsEachStepNotTheSum) {
    const Bytes original = sample_data(3000);
    const Bytes compressed = flate_encode(original);
    const Bytes input = hex_encode(compressed);
    const FilterSpec chain[] = {spec(FilterType::ASCIIHexDecode), spec(FilterType::FlateDecode)};
    // The hex step's output and the 3000 inflated bytes together exceed 3000, yet this passes, as
    // the cap is applied to each step afresh.
    EXPECT_TRUE(apply_filters(chain, input, 3000, true));
    // Lenient mode is used to show that a passed limit is not turned into damaged output.
    auto over = apply_filters(chain, input, 2999, false);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), FilterError::limit_exceeded(2999));
}

// Each decodable filter with an input that decodes to exactly `size` bytes.
struct LimitCase {
    FilterType type;
    Bytes input;
    // Must be exact, since the test uses both this value and one less as the limit.
    std::size_t size;
};

TEST(ApplyFilters, ExactlyTheLimitPassesOneMoreByteFails) {
    const Bytes data = sample_data(1000);
    // The sizes can be traced by hand. "010203040" is four pairs and a lone digit, so 5 bytes;
    // "z!!" is 4 + 1. In the RunLength stream, 0x02 copies 3 bytes, 0xFE repeats "x" 257 - 254 = 3
    // times and 0x80 ends the data. Its literal is split after "\x02" because a hex escape would
    // otherwise take in "abc" as further digits.
    const LimitCase cases[] = {
        {FilterType::FlateDecode, flate_encode(data), 1000},
        {FilterType::LZWDecode, testing::lzw_encode(data), 1000},
        {FilterType::ASCIIHexDecode, to_bytes("0102030405>"), 5},
        {FilterType::ASCIIHexDecode, to_bytes("010203040"), 5},
        {FilterType::ASCII85Decode, to_bytes("z!!~>"), 5},
        {FilterType::ASCII85Decode, to_bytes("zz~>"), 8},
        {FilterType::RunLengthDecode,
         to_bytes("\x02"
                  "abc\xfex\x80"),
         6},
    };
    for (const auto& c : cases) {
        const FilterSpec chain[] = {spec(c.type)};
        const auto name = canonical_name(c.type);
        auto exact = apply_filters(chain, c.input, c.size, true);
        ASSERT_TRUE(exact) << name << ": " << exact.error().message();
        EXPECT_EQ(exact->bytes.size(), c.size) << name;
        // Both modes must fail alike, as only corrupt data is forgiven in lenient mode.
        for (const bool strict : {true, false}) {
            auto over = apply_filters(chain, c.input, c.size - 1, strict);
            ASSERT_FALSE(over) << name;
            EXPECT_EQ(over.error(), FilterError::limit_exceeded(c.size - 1)) << name;
        }
    }
}

TEST(ApplyFilters, StrictFailsWhereLenientKeepsPartialOutput) {
    const Bytes original = sample_data(20000);
    Bytes truncated = flate_encode(original);
    // Half of the stream is enough to inflate some bytes but never reaches the end of the deflate
    // data.
    truncated.resize(truncated.size() / 2);
    const FilterSpec chain[] = {spec(FilterType::FlateDecode)};

    auto strict = apply_filters(chain, truncated, 1 << 20, true);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message(),
              "FlateDecode: corrupt data: unexpected end of deflate data");

    auto lenient = apply_filters(chain, truncated, 1 << 20, false);
    ASSERT_TRUE(lenient);
    EXPECT_TRUE(lenient->damaged);
    ASSERT_GT(lenient->bytes.size(), 0u);
    // Also guards the comparison below, which reads as many bytes of `original` as were decoded.
    ASSERT_LT(lenient->bytes.size(), original.size());
    EXPECT_TRUE(std::equal(lenient->bytes.begin(), lenient->bytes.end(), original.begin()));
}

TEST(ApplyFilters, LenientPassesPartialOutputToTheNextStep) {
    // The hex step fails at "X" after the first two bytes of a RunLength
    // stream; those decode to a repeat run.
    const Bytes input = to_bytes("FD41X");
    const FilterSpec chain[] = {spec(FilterType::ASCIIHexDecode),
                                spec(FilterType::RunLengthDecode)};
    auto out = apply_filters(chain, input, 100, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(to_string(out->bytes), "AAAA");
    EXPECT_TRUE(out->damaged);

    auto strict = apply_filters(chain, input, 100, true);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message(),
              "ASCIIHexDecode: corrupt data: invalid character 0x58 at offset 4");
}

// Rows of `columns` bytes, each behind PNG type byte 2 (Up).
Bytes png_up_rows(const std::vector<Bytes>& rows) {
    Bytes out;
    Bytes previous(rows.front().size(), 0);
    for (const auto& row : rows) {
        out.push_back(2);
        for (std::size_t i = 0; i < row.size(); ++i) {
            out.push_back(static_cast<std::uint8_t>(row[i] - previous[i]));
        }
        previous = row;
    }
    return out;
}

TEST(ApplyFilters, FlateStepUndoesItsPredictor) {
    const std::vector<Bytes> rows = {to_bytes("abcd"), to_bytes("bcde"), to_bytes("zzzz")};
    const Bytes input = flate_encode(png_up_rows(rows));
    const FilterSpec chain[] = {png_flate(4)};
    auto out = apply_filters(chain, input, 1000, true);
    ASSERT_TRUE(out);
    EXPECT_EQ(to_string(out->bytes), "abcdbcdezzzz");
}

TEST(ApplyFilters, LzwStepUndoesItsPredictor) {
    const std::vector<Bytes> rows = {to_bytes("abc"), to_bytes("abd")};
    FilterSpec lzw = spec(FilterType::LZWDecode);
    // The rows are tagged 2 although the predictor is 10: the type byte of each row decides how it
    // is undone.
    lzw.predictor = 10;
    lzw.columns = 3;
    // Must agree with the encoder option below, since the setting changes where code widths grow.
    lzw.early_change = 0;
    const Bytes input = testing::lzw_encode(png_up_rows(rows), {.early_change = false});
    const FilterSpec chain[] = {lzw};
    auto out = apply_filters(chain, input, 1000, true);
    ASSERT_TRUE(out);
    EXPECT_EQ(to_string(out->bytes), "abcabd");
}

TEST(ApplyFilters, PredictorFailureFailsTheStep) {
    Bytes rows = png_up_rows({to_bytes("abcd"), to_bytes("efgh")});
    // The deflate data itself is sound here, so the failure comes from the predictor alone,
    // reported under the step's name.
    rows.push_back(5);  // a third row with an invalid type
    rows.insert(rows.end(), {1, 2, 3, 4});
    const Bytes input = flate_encode(rows);
    const FilterSpec chain[] = {png_flate(4)};

    auto strict = apply_filters(chain, input, 1000, true);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message(), "FlateDecode: corrupt data: invalid PNG filter type 5");

    auto lenient = apply_filters(chain, input, 1000, false);
    ASSERT_TRUE(lenient);
    // The two rows before the bad one survive.
    EXPECT_EQ(to_string(lenient->bytes), "abcdefgh");
    EXPECT_TRUE(lenient->damaged);
}

TEST(ApplyFilters, PredictorRunsOverPartialOutputOfAFailedStep) {
    const std::vector<Bytes> rows(400, to_bytes("0123456789"));
    Bytes truncated = flate_encode(png_up_rows(rows));
    // The last 4 bytes are the zlib checksum, which inflate_raw does not read. Cutting only those
    // would go unnoticed, so 2 bytes of deflate data go as well.
    truncated.resize(truncated.size() - 6);  // cut inside the last block
    const FilterSpec chain[] = {png_flate(10)};
    auto out = apply_filters(chain, truncated, 1 << 20, false);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->damaged);
    // Without this, an empty result would pass the loop below without checking anything.
    ASSERT_FALSE(out->bytes.empty());
    // Predicted rows, not raw rows with their type bytes.
    for (std::size_t i = 0; i < out->bytes.size(); ++i) {
        // All rows hold the same ten digits, so position i must hold digit i % 10. A type byte
        // left in place would show up at once as a 2 instead of "0".
        ASSERT_EQ(out->bytes[i], '0' + i % 10) << i;
    }
}

TEST(ApplyFilters, CorruptStepKeepsItsErrorWhenThePredictorFailsToo) {
    Bytes rows = {7};  // an invalid row type, seen as soon as anything inflates
    const Bytes data = sample_data(2000);
    rows.insert(rows.end(), data.begin(), data.end());
    Bytes truncated = flate_encode(rows);
    // Takes the 4 checksum bytes and 6 bytes of deflate data, so inflation fails too and both
    // errors compete.
    truncated.resize(truncated.size() - 10);
    const FilterSpec chain[] = {png_flate(4)};
    auto strict = apply_filters(chain, truncated, 1 << 20, true);
    ASSERT_FALSE(strict);
    // The predictor also failed, on type 7, but the inflation error is the one reported.
    EXPECT_EQ(strict.error().detail, "unexpected end of deflate data");
    auto lenient = apply_filters(chain, truncated, 1 << 20, false);
    ASSERT_TRUE(lenient);
    // The very first row is invalid, so the predictor has no finished row to hand back. The raw
    // inflated bytes must not appear in its place.
    EXPECT_TRUE(lenient->bytes.empty());
    EXPECT_TRUE(lenient->damaged);
}

}  // namespace
}  // namespace ts::filters

/*
 * Checks how filter entries become a chain of steps and how the decode operations treat limits,
 * damaged data, image filters and references. The helpers build dictionaries and streams in memory
 * with no document behind them, so a reference in them stays unresolved. Most decode cases use
 * short hexadecimal text whose result can be worked out by hand, and the last test compresses data
 * and reads it back.
 */
#include "cos/stream.hpp"

#include <gtest/gtest.h>

#include "filters/flate.hpp"

namespace ts::cos {
namespace {

using filters::FilterKind;
using filters::FilterSpec;
using filters::FilterType;

Bytes to_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Keys are set in the order given, which the last test relies on when it checks entries by index.
Dictionary dict_from(std::initializer_list<std::pair<std::string_view, Object>> entries) {
    Dictionary dict;
    for (const auto& [key, value] : entries) dict_set(dict, key, value);
    return dict;
}

// The stream's range covers all of `raw`; tests that need another range set start and end
// afterwards.
Stream stream_with(Dictionary dict, std::string_view raw) {
    return new_stream(std::move(dict), to_bytes(raw));
}

Object names(std::initializer_list<std::string_view> list) {
    Array array;
    for (const auto name : list) array.push_back(Object::name(name));
    return Object(std::move(array));
}

// A step with default parameters, as a filter without /DecodeParms should give. The empty second
// part of the kind is where an unknown filter's name goes.
FilterSpec spec(FilterType type) { return FilterSpec{.kind = {type, {}}}; }

TEST(StreamFilters, CryptKeepsItsPositionButMakesNoStep) {
    const Stream stream = stream_with(
        dict_from({{"Filter", names({"FlateDecode", "Crypt", "ASCIIHexDecode"})},
                   {"DecodeParms",
                    Object(Array{Object::null(), Object::null(),
                                 Object(dict_from({{"Predictor", Object::integer(12)}}))})}}),
        "");
    // ASCIIHexDecode is third in /Filter, so it takes the third element, Predictor 12. If Crypt
    // were dropped before positions are counted, it would take the Null at position 1 and keep the
    // default.
    FilterSpec hex = spec(FilterType::ASCIIHexDecode);
    hex.predictor = 12;
    EXPECT_EQ(stream_filters(stream),
              (std::vector<FilterSpec>{spec(FilterType::FlateDecode), hex}));
}

TEST(StreamFilters, ReadsNamesAndSkipsOtherKinds) {
    // Names are matched in short and long form, and an unknown one is kept with its text. A string
    // is not a name, so it gives no step even though it spells a filter.
    const struct {
        const char* what;
        Dictionary dict;
        std::vector<FilterSpec> chain;
    } cases[] = {
        {"abbreviation",
         dict_from({{"Filter", Object::name("Fl")}}),
         {spec(FilterType::FlateDecode)}},
        {"unknown name",
         dict_from({{"Filter", Object::name("Foo")}}),
         {FilterSpec{.kind = FilterKind{FilterType::Other, "Foo"}}}},
        {"array with a non-name",
         dict_from({{"Filter",
                     Object(Array{Object::integer(1), Object::name("AHx"), Object::name("RL")})}}),
         {spec(FilterType::ASCIIHexDecode), spec(FilterType::RunLengthDecode)}},
        {"no filter", Dictionary{}, {}},
        {"filter of another kind", dict_from({{"Filter", Object::string("FlateDecode")}}), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stream_filters(stream_with(c.dict, "")), c.chain) << c.what;
    }
}

TEST(StreamFilters, ReadsDecodeParmsInEachForm) {
    // Mixes values that must be taken with ones that must be ignored: 3.0 counts as the integer 3,
    // while 7.5 and the name 0 do not count as integers.
    const Dictionary params = dict_from({{"Predictor", Object::integer(15)},
                                         {"Colors", Object::real(3.0)},
                                         {"BitsPerComponent", Object::integer(16)},
                                         {"Columns", Object::real(7.5)},  // not integral: default
                                         {"EarlyChange", Object::name("0")}});
    // Columns and EarlyChange are left at their defaults here, as their values above cannot be
    // read as integers.
    FilterSpec read = spec(FilterType::LZWDecode);
    read.predictor = 15;
    read.colors = 3;
    read.bits_per_component = 16;
    const FilterSpec plain_lzw = spec(FilterType::LZWDecode);
    // Two equal filters, so that only the position can decide which step gets the parameters.
    const Object two_lzw = names({"LZW", "LZW"});

    // Each row shows which step gets the parameters. The reference row expects plain defaults
    // because stream_filters itself reports no error; refusing such a stream is left to the decode
    // operations.
    const struct {
        const char* what;
        Object filter;
        Object parms;
        std::vector<FilterSpec> chain;
    } cases[] = {
        {"dictionary for one filter", Object::name("LZW"), Object(params), {read}},
        {"dictionary applies to the first only", two_lzw, Object(params), {read, plain_lzw}},
        {"array by position",
         two_lzw,
         Object(Array{Object::null(), Object(params)}),
         {plain_lzw, read}},
        {"stream element gives its dictionary",
         two_lzw,
         Object(Array{Object(new_stream(params, {})), Object::integer(1)}),
         {read, plain_lzw}},
        {"array shorter than the chain", two_lzw, Object(Array{Object(params)}), {read, plain_lzw}},
        {"reference element",
         two_lzw,
         Object(Array{Object(Reference{5, 0})}),
         {plain_lzw, plain_lzw}},
        {"value of another kind", Object::name("LZW"), Object::integer(3), {plain_lzw}},
    };
    for (const auto& c : cases) {
        const Stream stream =
            stream_with(dict_from({{"Filter", c.filter}, {"DecodeParms", c.parms}}), "");
        EXPECT_EQ(stream_filters(stream), c.chain) << c.what;
    }
}

TEST(StreamFilters, EarlyChangeZeroIsRead) {
    // Zero is a meaningful value, unlike the PDF default of 1, and must not be taken for a missing
    // entry.
    const Stream stream = stream_with(
        dict_from({{"Filter", Object::name("LZWDecode")},
                   {"DecodeParms", Object(dict_from({{"EarlyChange", Object::integer(0)}}))}}),
        "");
    const auto chain = stream_filters(stream);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].early_change, 0);
}

TEST(DecodeStream, UnfilteredDataIsCappedToo) {
    const Stream eleven = stream_with({}, "01234567890");
    // Eleven bytes against a limit of 10: an error, not the first ten bytes.
    auto over = decode_stream(eleven, 10);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), PdfError::decode("decoded output exceeds the limit of 10 bytes"));
    EXPECT_EQ(over.error().message(),
              "stream data could not be decoded: decoded output exceeds the limit of 10 bytes");
    // The limit is inclusive, so the same data passes at 11.
    auto exact = decode_stream(eleven, 11);
    ASSERT_TRUE(exact);
    EXPECT_EQ(*exact, to_bytes("01234567890"));
}

TEST(DecodeStream, InconsistentRangeDecodesToNothing) {
    Stream stream = stream_with({}, "abc");
    // The start lies past the end. The raw range must come out empty and decode successfully, not
    // wrap round to a huge length.
    stream.start = 2;
    stream.end = 1;
    auto out = decode_stream(stream, 100);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->empty());
}

TEST(DecodeStream, DecodesTheRawRangeThroughTheChain) {
    Stream stream = stream_with(dict_from({{"Filter", Object::name("AHx")}}), "xx414243>yy");
    // Bytes 2 to 8 are 414243>, which decode to ABC. The x and y around them lie outside the range
    // and must never reach the filter.
    stream.start = 2;
    stream.end = 9;
    auto out = decode_stream(stream, 100);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, to_bytes("ABC"));
}

TEST(DecodeStream, LenientAndStrictDifferOnDamage) {
    const Stream stream = stream_with(dict_from({{"Filter", Object::name("AHx")}}), "4142zz");
    // 41 and 42 give AB before the first z. The lenient decode keeps what it has by then; the
    // strict one fails and names that z, 0x7a at offset 4.
    auto lenient = decode_stream(stream, 100);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(*lenient, to_bytes("AB"));

    auto strict = decode_stream_strict(stream);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().message(),
              "stream data could not be decoded: ASCIIHexDecode: corrupt data: invalid character "
              "0x7a at offset 4");
}

TEST(DecodeStream, RefusesImageFilters) {
    const Stream stream =
        stream_with(dict_from({{"Filter", names({"AHx", "DCTDecode"})}}), "4142>");
    // The hexadecimal step would succeed by itself, but its output is not returned when a later
    // step cannot be run. Lenient decoding makes no exception.
    for (const auto& result : {decode_stream(stream, 100), decode_stream_strict(stream)}) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(),
                  "stream data could not be decoded: unsupported filter: DCTDecode");
    }
}

TEST(DecodeStream, RefusesFilterEntriesThatAreReferences) {
    // Without the document the chain is unknown; raw bytes would pass for
    // decoded ones.
    const Object ref(Reference{3, 0});
    // The reference stands in each place that is checked: /Filter itself, an element of its array,
    // and the same two places in /DecodeParms.
    for (const Dictionary& dict :
         {dict_from({{"Filter", ref}}), dict_from({{"Filter", Object(Array{ref})}}),
          dict_from({{"Filter", names({"FlateDecode"})}, {"DecodeParms", ref}}),
          dict_from({{"Filter", names({"FlateDecode"})}, {"DecodeParms", Object(Array{ref})}})}) {
        const Stream stream = stream_with(dict, "raw");
        EXPECT_TRUE(has_indirect_filter_entries(stream.dict));
        for (const auto& result : {decode_stream(stream, 100), decode_stream_strict(stream),
                                   decode_first_filter(stream, 100)}) {
            ASSERT_FALSE(result);
            // Only the kind is compared, so the wording of the message can change freely.
            EXPECT_EQ(result.error().kind, PdfError::Kind::Decode);
        }
    }
}

TEST(DecodeFirstFilter, AppliesOnlyTheFirstStepStrictly) {
    const Stream stream =
        stream_with(dict_from({{"Filter", names({"AHx", "DCTDecode"})}}), "4142>");
    // DCTDecode is never run, so the chain that fails when decoded whole succeeds here.
    auto out = decode_first_filter(stream, 100);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, to_bytes("AB"));

    // AB is two bytes, one over the limit.
    auto capped = decode_first_filter(stream, 1);
    ASSERT_FALSE(capped);
    EXPECT_EQ(capped.error(), PdfError::decode("decoded output exceeds the limit of 1 bytes"));

    // 41 is a valid pair, then ! (0x21) stands at offset 2. A lenient decode would not report it,
    // so this shows that the first step runs strictly.
    const Stream damaged = stream_with(dict_from({{"Filter", names({"AHx", "RL"})}}), "41!");
    auto strict = decode_first_filter(damaged, 100);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().detail,
              "ASCIIHexDecode: corrupt data: invalid character 0x21 at offset 2");

    // With no filter there is no first step, and the stored bytes come back as they are.
    auto unfiltered = decode_first_filter(stream_with({}, "raw"), 100);
    ASSERT_TRUE(unfiltered);
    EXPECT_EQ(*unfiltered, to_bytes("raw"));
}

TEST(DecodeToImageFilter, DecodesEveryStepBeforeALastImageFilter) {
    struct Case {
        const char* what;
        Object filter;
        const char* raw;
        // Empty where the decode must fail.
        std::optional<const char*> decoded;
    };
    // In the run-length case the hexadecimal step gives 01 41 42 80. The length byte 01 copies the
    // next two bytes, AB, and 80 ends the data. DCTDecode before AHx must fail, since only a last
    // image filter is left out of the chain.
    for (const Case& c : std::vector<Case>{
             {"hex before DCT", names({"AHx", "DCTDecode"}), "4142>", "AB"},
             {"hex and run-length before JBIG2", names({"AHx", "RL", "JBIG2Decode"}), "01414280>",
              "AB"},
             {"a lone codec reads the stored bytes", names({"JPXDecode"}), "raw", "raw"},
             {"no codec: the whole chain", names({"AHx"}), "4142>", "AB"},
             {"a codec that is not last", names({"DCTDecode", "AHx"}), "4142>", std::nullopt},
             {"damaged data before the codec", names({"AHx", "CCITTFaxDecode"}), "41!",
              std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        auto out =
            decode_to_image_filter(stream_with(dict_from({{"Filter", c.filter}}), c.raw), 100);
        // Ends the test on a mismatch, so `out` is not dereferenced below when it holds an error.
        ASSERT_EQ(out.has_value(), c.decoded.has_value());
        if (c.decoded) {
            EXPECT_EQ(*out, to_bytes(*c.decoded));
        }
    }
}

TEST(NewFlateStream, CompressesAndRewritesTheFilterEntries) {
    Bytes content;
    // The pattern is 17 characters long, so i % 17 never reaches the literal's closing null. Its
    // repetition makes sure that Flate shrinks the data, which the size check below needs.
    for (int i = 0; i < 2000; ++i)
        content.push_back(static_cast<std::uint8_t>("q 1 0 0 1 re f Q\n"[i % 17]));
    // Holds an old two-step chain and parameters to be replaced. Of the four entries three must
    // remain.
    const Dictionary dict = dict_from({{"Type", Object::name("XObject")},
                                       {"Filter", names({"AHx", "LZW"})},
                                       {"DecodeParms", Object(Dictionary{})},
                                       {"Length", Object::integer(1)}});
    const Stream stream = new_flate_stream(dict, content);

    // /Filter keeps its position, /DecodeParms is gone, the rest is untouched.
    ASSERT_EQ(stream.dict.size(), 3u);
    EXPECT_EQ(stream.dict.entries[0].key, "Type");
    EXPECT_EQ(stream.dict.entries[1].key, "Filter");
    EXPECT_TRUE(stream.dict.entries[1].value.is_name("FlateDecode"));
    EXPECT_EQ(stream.dict.entries[2].key, "Length");

    EXPECT_EQ(stream.start, 0u);
    // The range must span all the compressed bytes, as it decides what is decoded; the /Length of
    // 1 above plays no part.
    EXPECT_EQ(stream.end, stream.data->size());
    EXPECT_LT(stream.end, content.size());
    // Strict, so that damage in the compressed data would fail here and not pass as a shorter
    // result.
    auto decoded = decode_stream_strict(stream);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, content);
}

}  // namespace
}  // namespace ts::cos

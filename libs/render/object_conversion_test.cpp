/*
 * Checks how object-layer values come out in MuPDF's object model by converting small hand-built
 * values and reading the copies back through MuPDF's own accessors. Helpers build dictionaries and
 * towers of nested containers. The fixture turns a value into an owned copy in a space made for
 * that test. Cases that expect an error skip the fixture's helper and look at the returned result,
 * because a refusal must arrive as an ObjectReaderError with a definite text or kind. The last
 * test works without the fixture, since it needs two spaces alive at the same time.
 */
#include "render/object_conversion.hpp"

#include <gtest/gtest.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cos/open.hpp"

namespace ts::render {
namespace {

using cos::Object;

// Copies made in a test body are locals, so they are dropped before the fixture destroys the space
// they live in. A copy stored in the fixture would have to be declared after the space to keep
// that order.
class ObjectConversionTest : public ::testing::Test {
  protected:
    fz_context* ctx() const { return space->context(); }

    // For values that are expected to convert. Conversion starts at depth 0, so the nesting a test
    // builds is the whole depth that counts.
    ConvertedObject convert(const Object& object) {
        auto converted = convert_object(*space, object, 0);
        EXPECT_TRUE(converted) << converted.error().message();
        return std::move(*converted);
    }

    // Lists the keys in the order the dictionary stores them, so that tests can compare order as
    // well as content.
    std::vector<std::string> keys(pdf_obj* dict) const {
        std::vector<std::string> names;
        for (int i = 0; i < pdf_dict_len(ctx(), dict); ++i)
            names.emplace_back(pdf_to_name(ctx(), pdf_dict_get_key(ctx(), dict, i)));
        return names;
    }

    // GoogleTest constructs a new fixture for each test, so remembered hexadecimal strings and
    // stream objects do not carry over from one test to the next.
    std::unique_ptr<ObjectSpace> space = ObjectSpace::create();
};

// Appends entries without looking for an equal key, so a test can build a dictionary that holds
// the same key twice.
cos::Dictionary dict(std::vector<std::pair<std::string, Object>> entries) {
    cos::Dictionary d;
    for (auto& [key, value] : entries) d.entries.push_back({key, std::move(value)});
    return d;
}

// The inner value ends up at depth `levels`: two levels around 1 give [[1]], with the 1 at depth
// 2.
Object nested_arrays(int levels, Object inner) {
    for (int i = 0; i < levels; ++i) inner = Object(cos::Array{std::move(inner)});
    return inner;
}

// With an inner value, `levels` dictionaries surround it and it sits at depth 2 * levels. Without
// one, the innermost empty dictionary counts as a level itself, so the loop starts at 1 and that
// dictionary sits at depth 2 * (levels - 1).
Object nested_dicts(int levels, std::optional<Object> inner) {
    Object current = inner ? std::move(*inner) : Object(cos::Dictionary{});
    for (int i = inner ? 0 : 1; i < levels; ++i)
        current = Object(dict({{"K", std::move(current)}}));
    return current;
}

TEST_F(ObjectConversionTest, ScalarsKeepTheirValues) {
    ASSERT_TRUE(space);
    EXPECT_TRUE(pdf_is_null(ctx(), convert(Object::null()).get()));
    EXPECT_EQ(pdf_to_bool(ctx(), convert(Object::boolean(true)).get()), 1);
    // The largest signed 64-bit integer would change if it passed through an int or a double on
    // the way.
    EXPECT_EQ(pdf_to_int64(ctx(), convert(Object::integer(9223372036854775807)).get()),
              9223372036854775807);

    // MuPDF holds reals as floats, so each double must round to the nearest float. 3.40282356e38
    // lies above the largest float but below the midpoint to 2^128, so it rounds down to that
    // float. 3.4028235677973366e38 is that midpoint, and the tie goes to infinity.
    const struct {
        double in;
        float out;
    } reals[] = {{0.1, 0.1f},
                 {-2.5, -2.5f},
                 {1e300, std::numeric_limits<float>::infinity()},
                 {-1e300, -std::numeric_limits<float>::infinity()},
                 {3.40282356e38, std::numeric_limits<float>::max()},
                 {3.4028235677973366e38, std::numeric_limits<float>::infinity()}};
    for (const auto& real : reals) {
        const ConvertedObject converted = convert(Object::real(real.in));
        EXPECT_TRUE(pdf_is_real(ctx(), converted.get()));
        EXPECT_EQ(pdf_to_real(ctx(), converted.get()), real.out) << real.in;
    }
}

TEST_F(ObjectConversionTest, StringsAndNamesAreCopiedWithTheirForm) {
    // The length is given because the second byte is zero; without it the string would end after
    // "a".
    const std::string bytes("a\0(b", 4);
    const ConvertedObject hex = convert(Object::string(bytes, true));
    const ConvertedObject literal = convert(Object::string(bytes, false));
    size_t size = 0;
    const char* data = pdf_to_string(ctx(), hex.get(), &size);
    EXPECT_EQ(std::string(data, size), bytes);
    // Both copies hold the same four bytes, so only the object's address can tell which one was
    // hexadecimal.
    EXPECT_TRUE(space->is_hex_string(hex.get()));
    EXPECT_FALSE(space->is_hex_string(literal.get()));

    EXPECT_STREQ(pdf_to_name(ctx(), convert(Object::name("Font")).get()), "Font");
    EXPECT_STREQ(pdf_to_name(ctx(), convert(Object::name("My Name#")).get()), "My Name#");
}

TEST_F(ObjectConversionTest, EmptyContainersStayEmptyAndOfTheirKind) {
    // Kind and emptiness are checked separately because MuPDF's accessors also give "" or 0 for an
    // object of another kind.
    EXPECT_TRUE(pdf_is_name(ctx(), convert(Object::name("")).get()));
    EXPECT_STREQ(pdf_to_name(ctx(), convert(Object::name("")).get()), "");
    const ConvertedObject string = convert(Object::string(""));
    EXPECT_TRUE(pdf_is_string(ctx(), string.get()));
    EXPECT_EQ(pdf_to_str_len(ctx(), string.get()), 0);
    const ConvertedObject array = convert(Object(cos::Array{}));
    EXPECT_TRUE(pdf_is_array(ctx(), array.get()));
    EXPECT_EQ(pdf_array_len(ctx(), array.get()), 0);
    const ConvertedObject dictionary = convert(Object(cos::Dictionary{}));
    EXPECT_TRUE(pdf_is_dict(ctx(), dictionary.get()));
    EXPECT_EQ(pdf_dict_len(ctx(), dictionary.get()), 0);
}

TEST_F(ObjectConversionTest, ReferencesKeepNumbersAndAreNotFollowed) {
    const ConvertedObject ref = convert(Object(cos::Reference{4711, 3}));
    EXPECT_TRUE(pdf_is_indirect(ctx(), ref.get()));
    EXPECT_EQ(pdf_to_num(ctx(), ref.get()), 4711);
    EXPECT_EQ(pdf_to_gen(ctx(), ref.get()), 3);
    EXPECT_EQ(pdf_resolve_indirect(ctx(), ref.get()), nullptr);

    // Two dictionaries that refer to each other convert without any limit.
    const ConvertedObject a = convert(Object(dict({{"Next", Object(cos::Reference{2, 0})}})));
    // The lookup hands back the stored reference itself, so its number can be read although the
    // space has no object behind it.
    EXPECT_EQ(pdf_to_num(ctx(), pdf_dict_gets(ctx(), a.get(), "Next")), 2);

    EXPECT_TRUE(convert_object(*space, Object(cos::Reference{8'388'607, 65535}), 0));
    // 4,000,000,000 does not fit a signed 32-bit int. The number must be refused before it is
    // narrowed, and the message must show it as it was given.
    auto beyond = convert_object(*space, Object(cos::Reference{4'000'000'000u, 0}), 0);
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error().message(), "invalid object number (4000000000)");
}

TEST_F(ObjectConversionTest, ArraysKeepOrder) {
    const ConvertedObject array =
        convert(Object(cos::Array{Object::integer(1), Object::name("Two"), Object::real(3.5)}));
    ASSERT_EQ(pdf_array_len(ctx(), array.get()), 3);
    EXPECT_EQ(pdf_to_int(ctx(), pdf_array_get(ctx(), array.get(), 0)), 1);
    EXPECT_STREQ(pdf_to_name(ctx(), pdf_array_get(ctx(), array.get(), 1)), "Two");
    EXPECT_EQ(pdf_to_real(ctx(), pdf_array_get(ctx(), array.get(), 2)), 3.5f);
}

TEST_F(ObjectConversionTest, RepeatedKeysKeepTheFirstPlaceAndTheLastValue) {
    // The second Z replaces the value 1 with 3 in place and adds no entry. Sorted keys would read
    // A, M, Z, so the expected order also shows that insertion order survives.
    auto converted = convert_dictionary(*space,
                                        dict({{"Z", Object::integer(1)},
                                              {"A", Object::integer(2)},
                                              {"Z", Object::integer(3)},
                                              {"M", Object::integer(4)}}),
                                        0);
    ASSERT_TRUE(converted);
    EXPECT_EQ(keys(converted->get()), (std::vector<std::string>{"Z", "A", "M"}));
    EXPECT_EQ(pdf_to_int(ctx(), pdf_dict_gets(ctx(), converted->get(), "Z")), 3);
}

TEST_F(ObjectConversionTest, StreamsCopyTheEncodedBytesAndSetLength) {
    const auto buffer = cos::share_bytes({'x', 'x', 'A', 'B', 'C', 'x'});
    // The range runs from start up to but not including end: 2 to 5 of "xxABCx" is "ABC". A
    // reversed range (4 to 2) and one past the buffer (3 to 99) both give no bytes; the latter is
    // not cut down to "BCx". Length is always the number of bytes copied: it replaces an existing
    // entry in its place, even a reference, and is otherwise added at the end.
    const struct {
        cos::Dictionary dictionary;
        std::size_t start, end;
        std::vector<std::string> keys;
        std::string content;
    } cases[] = {
        {dict({{"Filter", Object::name("FlateDecode")},
               {"Length", Object(cos::Reference{9, 0})},
               {"DL", Object::integer(10)}}),
         2,
         5,
         {"Filter", "Length", "DL"},
         "ABC"},
        {dict({{"Type", Object::name("XObject")}}), 2, 4, {"Type", "Length"}, "AB"},
        {dict({{"Length", Object::integer(99)}}), 4, 2, {"Length"}, ""},
        {cos::Dictionary{}, 3, 99, {"Length"}, ""},
    };
    for (const auto& c : cases) {
        const ConvertedObject stream =
            convert(Object(cos::Stream{c.dictionary, buffer, c.start, c.end, nullptr}));
        ASSERT_TRUE(pdf_is_stream(ctx(), stream.get()));
        // The converted stream is a reference, so it is resolved to reach the dictionary whose
        // keys are listed.
        EXPECT_EQ(keys(pdf_resolve_indirect(ctx(), stream.get())), c.keys);
        EXPECT_EQ(pdf_to_int(ctx(), pdf_dict_gets(ctx(), stream.get(), "Length")),
                  static_cast<int>(c.content.size()));
        // The raw load applies no filter, which matters because the first case names FlateDecode
        // over bytes that are not compressed data. The caller owns the returned buffer and drops
        // it after the comparison.
        fz_buffer* raw = pdf_load_raw_stream(ctx(), stream.get());
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx(), raw, &data);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), c.content);
        fz_drop_buffer(ctx(), raw);
    }
}

TEST_F(ObjectConversionTest, NestingDepthIsLimitedAtOneHundred) {
    const std::string limit_text =
        "object graph traversal reached the nesting-depth limit, may indicate a reference cycle";
    // The integer inside 100 arrays is at depth 100, the last one allowed; one more array puts the
    // null at 101.
    EXPECT_TRUE(convert_object(*space, nested_arrays(100, Object::integer(1)), 0));
    auto too_deep = convert_object(*space, nested_arrays(101, Object::null()), 0);
    ASSERT_FALSE(too_deep);
    EXPECT_EQ(too_deep.error().message(), limit_text);

    EXPECT_TRUE(convert_object(*space, nested_dicts(50, Object::integer(1)), 0));
    // The innermost of 51 dictionaries is an object at depth 100, but its contents count one step
    // further, at 101, so it fails without having any entry.
    EXPECT_FALSE(convert_object(*space, nested_dicts(51, std::nullopt), 0)) << "even when empty";

    // A trailer converted as a dictionary at depth 0: its values are at depth 1.
    const auto trailer = [](Object value) { return dict({{"Root", std::move(value)}}); };
    // The value starts at depth 1, so 49 dictionaries put the integer at 99 and 50 put it at 101.
    // Fifty with an empty innermost one still pass: that one is at 99 and its contents at 100.
    EXPECT_TRUE(convert_dictionary(*space, trailer(nested_dicts(49, Object::integer(1))), 0));
    EXPECT_FALSE(convert_dictionary(*space, trailer(nested_dicts(50, Object::integer(1))), 0));
    EXPECT_TRUE(convert_dictionary(*space, trailer(nested_dicts(50, std::nullopt)), 0));
    EXPECT_FALSE(convert_dictionary(*space, cos::Dictionary{}, 101));

    // The same 50 dictionaries that pass in the trailer start at depth 2 here, so the contents of
    // the innermost reach 101.
    cos::Dictionary deep_stream_dict = dict({{"K", nested_dicts(50, std::nullopt)}});
    EXPECT_FALSE(convert_object(
        *space, Object(cos::Stream{deep_stream_dict, cos::share_bytes({}), 0, 0, nullptr}), 0))
        << "a stream's dictionary is one step deeper than the stream";
}

// A failure deep inside a value ends the whole conversion with the failure's
// own text, and leaves the space converting: many failures in a row must
// not leave MuPDF's error guards out of balance.
TEST_F(ObjectConversionTest, AFailureInsideAValueEndsTheConversionAndLeavesTheSpaceUsable) {
    const Object beyond(cos::Reference{4'000'000'000u, 0});
    // The refused reference lies below a dictionary, an array and another dictionary, so the error
    // has to pass through several unfinished containers.
    const Object nested(dict(
        {{"A", Object::integer(1)},
         {"B", Object(cos::Array{Object::string("x", true), Object(dict({{"C", beyond}}))})}}));
    // MuPDF keeps its error guards on a stack of fixed size, so a guard left behind by each
    // failure would add up over the rounds.
    for (int i = 0; i < 300; ++i) {
        auto failed = convert_object(*space, nested, 0);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().message(), "invalid object number (4000000000)");
        auto stream_failed =
            convert_object(*space,
                           Object(cos::Stream{dict({{"K", nested_arrays(100, Object::null())}}),
                                              cos::share_bytes({}), 0, 0, nullptr}),
                           0);
        ASSERT_FALSE(stream_failed);
        EXPECT_EQ(stream_failed.error().kind(), ObjectReaderError::Kind::NestingDepth);
    }
    const ConvertedObject kept = convert(Object(
        dict({{"List", Object(cos::Array{Object::integer(5), Object::string("h", true)})}})));
    pdf_obj* list = pdf_dict_gets(ctx(), kept.get(), "List");
    EXPECT_EQ(pdf_to_int(ctx(), pdf_array_get(ctx(), list, 0)), 5);
    EXPECT_TRUE(space->is_hex_string(pdf_array_get(ctx(), list, 1)));
}

// Spaces reuse the contexts of spaces that ended: two spaces alive at once
// never share one, and a space made after another ended starts empty.
TEST(ObjectSpaces, EachLiveSpaceHasAContextOfItsOwnAndStartsEmpty) {
    std::optional<int> first_stream_number;
    // From the second round on, a space can receive a context that an earlier space used, which is
    // where leftover state would show.
    for (int round = 0; round < 20; ++round) {
        std::unique_ptr<ObjectSpace> first = ObjectSpace::create();
        std::unique_ptr<ObjectSpace> second = ObjectSpace::create();
        ASSERT_TRUE(first && second);
        EXPECT_NE(first->context(), second->context());
        EXPECT_NE(first->document(), second->document());
        // Declared after both spaces, the converted objects are destroyed before them at the end
        // of the round, as ConvertedObject requires.
        auto hex = convert_object(*first, Object::string("ab", true), 0);
        ASSERT_TRUE(hex);
        EXPECT_TRUE(first->is_hex_string(hex->get()));
        EXPECT_FALSE(second->is_hex_string(hex->get()));
        const auto stream = convert_object(
            *second,
            Object(cos::Stream{cos::Dictionary{}, cos::share_bytes({1, 2}), 0, 2, nullptr}), 0);
        ASSERT_TRUE(stream);
        // Every space's document numbers its objects afresh.
        const int number = pdf_to_num(second->context(), stream->get());
        // The first round sets the number to expect, so the test relies on equal numbering and not
        // on a particular first number.
        if (!first_stream_number) first_stream_number = number;
        EXPECT_EQ(number, *first_stream_number);
    }
}

}  // namespace
}  // namespace ts::render

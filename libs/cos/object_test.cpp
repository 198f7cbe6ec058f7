/*
 * Pins the behaviour of the object layer through small values built in place: ordered
 * dictionaries, equality, cloning, error texts, text strings and page labels. Dictionaries come
 * from dict_of, which fills the entry list directly, so a test can start from states that dict_set
 * would not produce, such as a repeated key. The lookup, equality and clone tests build on each
 * other, since a clone is judged by objects_equal and then altered through dict_set. No test reads
 * a file or shares state with another.
 */
#include "cos/object.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "cos/page_labels.hpp"

namespace ts::cos {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Appends straight to the entry list instead of calling dict_set, so the given order and duplicate
// keys survive. LookupTakesFirstMatch depends on that.
Dictionary dict_of(std::initializer_list<std::pair<const char*, Object>> entries) {
    Dictionary d;
    for (const auto& [k, v] : entries) d.entries.push_back({k, v});
    return d;
}

TEST(Dictionary, SetKeepsPositionAndAppendsNewKeys) {
    Dictionary d = dict_of({{"A", Object::integer(1)}, {"B", Object::integer(2)}});
    // A is already at index 0 and must be replaced there, while C is new and goes to the end. The
    // size therefore grows from 2 to 3, not to 4.
    dict_set(d, "A", Object::integer(3));
    dict_set(d, "C", Object::integer(4));
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d.entries[0].key, "A");
    EXPECT_EQ(*d.entries[0].value.as_int(), 3);
    EXPECT_EQ(d.entries[1].key, "B");
    EXPECT_EQ(d.entries[2].key, "C");
}

TEST(Dictionary, RemoveKeepsOrderAndReturnsValue) {
    Dictionary d = dict_of(
        {{"A", Object::integer(1)}, {"B", Object::integer(2)}, {"C", Object::integer(3)}});
    auto removed = dict_remove(d, "A");
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed->as_int(), 1);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.entries[0].key, "B");
    EXPECT_EQ(d.entries[1].key, "C");
    // Removing an absent key yields an empty result and must leave the remaining entries alone.
    EXPECT_FALSE(dict_remove(d, "Z"));
    EXPECT_EQ(d.size(), 2u);
}

// With K stored as 1 and then as 2, the lookup must stop at the first entry and give 1.
TEST(Dictionary, LookupTakesFirstMatch) {
    Dictionary d = dict_of({{"K", Object::integer(1)}, {"K", Object::integer(2)}});
    EXPECT_EQ(*dict_get(d, "K")->as_int(), 1);
    EXPECT_EQ(dict_get(d, "Missing"), nullptr);
    EXPECT_FALSE(dict_get(d, "k"));  // keys are case-sensitive bytes
}

TEST(Dictionary, KeysCompareAsWholeByteStrings) {
    struct Case {
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    // The sv suffix keeps the zero byte inside the key. Without it the text would end at that
    // byte, and "A\0B" and "A\0C" would both shrink to "A" and compare equal.
    const Case cases[] = {
        {"", "", true},
        {"Type", "Type", true},
        {"A\0B"sv, "A\0B"sv, true},
        {"", "A", false},
        {"Type", "Typ", false},
        {"MediaBox", "Contents", false},
        {"MediaBox", "MediaBoy", false},
        {"A\0B"sv, "A\0C"sv, false},
        {"k", "K", false},
    };
    for (const Case& c : cases) {
        // Both argument orders are tried, so a comparison that looks at the length or bytes of one
        // side alone is caught, as with "Type" against "Typ".
        EXPECT_EQ(keys_equal(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(keys_equal(c.b, c.a), c.equal) << c.b << " / " << c.a;
        Dictionary d = dict_of({{"X", Object::integer(0)}});
        d.entries.push_back({std::string(c.a), Object::integer(1)});
        // The entry X stands in front, so the lookup has to step past a key that does not match
        // before it reaches c.a. The second half of the condition allows for a row that looks up X
        // itself.
        EXPECT_EQ(dict_get(d, c.b) != nullptr, c.equal || c.b == "X") << c.a << " / " << c.b;
    }
}

TEST(Dictionary, GetIntConvertsIntegralRealsWithSaturation) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A real converts when it is finite and has no fraction: 3.0 gives 3, 3.5 gives nothing.
    // Infinity and NaN give nothing, whereas 1e300 is finite and integral and is clamped to the
    // largest 64-bit value. A name spelled "3" is not parsed as a number.
    struct Case {
        Object value;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {Object::integer(-7), -7},
        {Object::real(3.0), 3},
        {Object::real(3.5), std::nullopt},
        {Object::real(nan), std::nullopt},
        {Object::real(inf), std::nullopt},
        {Object::real(1e300), std::numeric_limits<std::int64_t>::max()},
        {Object::real(-1e300), std::numeric_limits<std::int64_t>::min()},
        {Object::name("3"), std::nullopt},
    };
    for (const auto& c : cases) {
        Dictionary d = dict_of({{"N", c.value}});
        EXPECT_EQ(dict_get_int(d, "N"), c.expected);
    }
    EXPECT_EQ(dict_get_int(Dictionary{}, "N"), std::nullopt);
}

TEST(Dictionary, TypedGetters) {
    Dictionary d = dict_of({{"Type", Object::name("Page")},
                            {"Parent", Object(Reference{3, 1})},
                            {"Count", Object::integer(2)}});
    // A getter that meets a value of another kind returns nullopt, the same as for a missing key,
    // so callers cannot tell the two apart without dict_contains.
    EXPECT_EQ(dict_get_name(d, "Type"), "Page");
    EXPECT_EQ(dict_get_name(d, "Count"), std::nullopt);
    EXPECT_EQ(dict_get_ref(d, "Parent"), (Reference{3, 1}));
    EXPECT_EQ(dict_get_ref(d, "Type"), std::nullopt);
    EXPECT_TRUE(dict_contains(d, "Count"));
    EXPECT_FALSE(dict_contains(d, "Kids"));
}

TEST(Equality, KindsAndFlags) {
    // The flag stored beside the bytes takes part in equality, so two strings with the same bytes
    // can still differ.
    EXPECT_FALSE(objects_equal(Object::string("abc", false), Object::string("abc", true)));
    EXPECT_TRUE(objects_equal(Object::string("abc", true), Object::string("abc", true)));
    // Reals compare by floating-point rules: NaN differs even from itself, and 0.0 equals -0.0.
    // Kinds are never mixed, so integer 1 and real 1.0 differ although dict_get_int would read
    // both as 1.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(objects_equal(Object::real(nan), Object::real(nan)));
    EXPECT_TRUE(objects_equal(Object::real(0.0), Object::real(-0.0)));
    EXPECT_FALSE(objects_equal(Object::integer(1), Object::real(1.0)));
    EXPECT_FALSE(objects_equal(Object::name("A"), Object::string("A")));
    EXPECT_TRUE(objects_equal(Object(Reference{1, 0}), Object(Reference{1, 0})));
    EXPECT_FALSE(objects_equal(Object(Reference{1, 0}), Object(Reference{1, 1})));
}

TEST(Equality, DictionaryOrderCounts) {
    Object ab = dict_of({{"A", Object::integer(1)}, {"B", Object::integer(2)}});
    Object ba = dict_of({{"B", Object::integer(2)}, {"A", Object::integer(1)}});
    // Equality walks entries in order, so the same pairs in another order count as a different
    // dictionary.
    EXPECT_FALSE(objects_equal(ab, ba));
    EXPECT_TRUE(objects_equal(ab, clone_object(ab)));
}

TEST(Equality, StreamsCompareSharedBuffersOrBytes) {
    Bytes data = {'h', 'e', 'l', 'l', 'o'};
    Stream a = new_stream({}, data);
    // Copying a Stream copies the pointer to its buffer, not the bytes. The comparison after it
    // uses a second buffer with the same content, which must be equal too.
    Stream shared = a;
    EXPECT_EQ(shared.data, a.data);
    EXPECT_TRUE(objects_equal(Object(a), Object(shared)));
    EXPECT_TRUE(objects_equal(Object(a), Object(new_stream({}, data))));
    // A range that starts after its end (4 to 2) must read as empty; subtracting the two unsigned
    // would give a huge length. Such a stream then equals one that has no data.
    Stream inconsistent = a;
    inconsistent.start = 4;
    inconsistent.end = 2;
    EXPECT_TRUE(inconsistent.raw_bytes().empty());
    EXPECT_TRUE(objects_equal(Object(inconsistent), Object(new_stream({}, {}))));
    // An end of 99 in a buffer of 5 bytes makes the whole range empty; it is not cut back to 5.
    Stream past_end = a;
    past_end.end = 99;
    EXPECT_TRUE(past_end.raw_bytes().empty());
}

TEST(Clone, CopiesDeeplyButSharesStreamData) {
    // The shape is [[1, {X: "s"}], stream], which puts a dictionary two levels down, where a
    // shallow copy would still share it.
    Array arr{Object::integer(1), Object(dict_of({{"X", Object::string("s")}}))};
    Object original(Array{Object(arr), Object(new_stream(dict_of({{"L", Object::integer(1)}}),
                                                         Bytes{1, 2, 3}))});
    Object copy = clone_object(original);
    EXPECT_TRUE(objects_equal(original, copy));
    // Writes to X inside the copy's nested dictionary. If the clone shared that dictionary, the
    // original would change too and the two would still be equal.
    dict_set(*(*copy.as_array())[0].as_array()->at(1).as_dict(), "X", Object::integer(9));
    EXPECT_FALSE(objects_equal(original, copy));
    EXPECT_EQ(original.as_array()->at(1).as_stream()->data,
              copy.as_array()->at(1).as_stream()->data);
}

// The texts are compared whole because they reach users: load_document puts pdf_error_text into
// its warnings. References are written in PDF form, so {12, 0} reads as "12 0 R".
TEST(PdfError, Texts) {
    EXPECT_EQ(PdfError::not_pdf().message(), "not a PDF file (no %PDF- header)");
    EXPECT_EQ(PdfError::syntax("bad number", 17).message(), "syntax error at byte 17: bad number");
    EXPECT_EQ(PdfError::missing_object(5).message(), "object 5 is missing");
    EXPECT_EQ(PdfError::not_dictionary({12, 0}).message(), "object 12 0 R is not a dictionary");
    EXPECT_EQ(PdfError::decode("x").message(), "stream data could not be decoded: x");
    EXPECT_EQ(PdfError::password_required().message(), "the document is protected by a password");
    EXPECT_EQ(PdfError::wrong_password().message(), "the password is incorrect");
    EXPECT_EQ(PdfError::unsupported_security("R 7").message(), "unsupported security: R 7");
    EXPECT_EQ(PdfError::lock_poisoned().message(), "internal lock poisoned");
    EXPECT_EQ(pdf_error_text(PdfError::read_only()),
              "this document was opened read-only with a decode limit and cannot be saved");
}

TEST(TextString, Decode) {
    // FE FF selects big-endian UTF-16, where D83D DE00 joins to U+1F600, a lone surrogate becomes
    // U+FFFD and an odd last byte is dropped. Without a mark, C3 A9 is read as UTF-8, while E9
    // alone is not valid UTF-8 and falls back to PDFDocEncoding. The s suffix keeps zero bytes,
    // and literals are split after a hex escape so that a following b, c or d is not taken as
    // another hex digit.
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xFE\xFF\x00\x41"s, "A"},
        {"\xFE\xFF\x00"s, ""},
        {"\xFE\xFF\xD8\x00"s, "\uFFFD"},
        {"\xFE\xFF\xD8\x3D\xDE\x00"s, "\U0001F600"},
        {"\xEF\xBB\xBF\x41"s, "A"},
        {"\xC3\xA9"s, "\u00E9"},
        {"\xE9"s, "\u00E9"},
        {"\x80"s, "\u2022"},
        {"\x18"s, "\u02D8"},
        {"\x9F"s, "\uFFFD"},
        {"\xA0"s, "\u20AC"},
        {"\x7F"s, "\x7F"},
        {"\xFE\xFF\xFE\xFF\x00\x41"s, "A"},
        {"plain"s, "plain"},
        {"a\x18" "b\x80" "c\x17\x20\x9F" "d"s, "a\u02D8" "b\u2022" "c\x17 \uFFFD" "d"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_text_string(c.bytes), c.text) << c.bytes;
}

TEST(TextString, Encode) {
    // Plain ASCII, including tab and line breaks, stays one byte per character with no mark in
    // front.
    EXPECT_EQ(text_string_object("abc"), (PdfString{"abc", false}));
    EXPECT_EQ(text_string_object("a\tb\r\n"), (PdfString{"a\tb\r\n", false}));
    // One character outside ASCII turns the whole string into UTF-16 with a mark, so even x takes
    // two bytes: 2 for the mark, 2 for x and 4 for the surrogate pair make 8. The explicit lengths
    // are needed because the expected bytes contain zeros.
    EXPECT_EQ(text_string_object("\u00E9").bytes, std::string("\xFE\xFF\x00\xE9", 4));
    EXPECT_EQ(text_string_object("x\U0001F600").bytes,
              std::string("\xFE\xFF\x00x\xD8\x3D\xDE\x00", 8));
    // Round trip through both directions.
    for (std::string_view text : {"Grüße", "日本語", "abc", "\U0001F600 ok"}) {
        EXPECT_EQ(decode_text_string(text_string_object(text).bytes), text);
    }
}

// The letter is (n-1) mod 26 and is repeated (n-1)/26 + 1 times, with 0 treated as 1. For 28 that
// is index 1 twice, "bb". 26624 gives exactly 1024 letters z, and 26625 would need 1025, which is
// refused even under a limit of 5000.
TEST(PageLabels, Letters) {
    EXPECT_EQ(letter_label(0, 1024), "a");
    EXPECT_EQ(letter_label(1, 1024), "a");
    EXPECT_EQ(letter_label(26, 1024), "z");
    EXPECT_EQ(letter_label(27, 1024), "aa");
    EXPECT_EQ(letter_label(28, 1024), "bb");
    EXPECT_EQ(letter_label(53, 1024), "aaa");
    EXPECT_EQ(letter_label(26624, 5000), std::string(1024, 'z'));
    EXPECT_EQ(letter_label(26625, 5000), std::nullopt);
    EXPECT_EQ(letter_label(27, 1), std::nullopt);
    EXPECT_EQ(letter_label(UINT64_MAX, 1024), std::nullopt);
}

// 1994 splits into m, cm, xc and iv. The second argument bounds the length of the result, so viii
// fits 4 but not 3. Thousands simply repeat m, which makes 4000 valid and the largest 64-bit value
// far too long.
TEST(PageLabels, Roman) {
    EXPECT_EQ(roman_numeral(1994, 1024), "mcmxciv");
    EXPECT_EQ(roman_numeral(0, 1024), "");
    EXPECT_EQ(roman_numeral(4000, 1024), "mmmm");
    EXPECT_EQ(roman_numeral(8, 3), std::nullopt);
    EXPECT_EQ(roman_numeral(8, 4), "viii");
    EXPECT_EQ(roman_numeral(UINT64_MAX, 1024), std::nullopt);
}

}  // namespace
}  // namespace ts::cos

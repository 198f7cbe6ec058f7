/*
 * Pins down the exact bytes the writer produces. Tables of objects and expected texts go through
 * written_text, which uses write_object, while streams go through written_stream, because
 * write_object refuses them. Other tests keep the buffer themselves, often with a byte already in
 * it, to show that output is appended and that a refusal leaves earlier content as it was. The
 * date test works on pdf_date alone.
 */
#include "cos/writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ts::cos {
namespace {

using namespace std::string_literals;

// A refused object fails the expectation without ending the test; the text returned is then empty,
// so the caller's comparison normally fails as well.
std::string written_text(const Object& object) {
    Bytes out;
    EXPECT_TRUE(write_object(object, out));
    return std::string(out.begin(), out.end());
}

// The stream as the value of object 1, without the object's frame.
std::string written_stream(const Stream& stream) {
    Bytes out;
    EXPECT_TRUE(write_indirect_object(1, 0, stream, out));
    const std::string text(out.begin(), out.end());
    const std::string_view head = "1 0 obj\n", tail = "\nendobj\n";
    EXPECT_TRUE(text.starts_with(head) && text.ends_with(tail)) << text;
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}

// Entries keep the order of the list and repeated keys are not merged, so the expected text can be
// read straight off the call.
Dictionary entries_dict(std::initializer_list<std::pair<const char*, Object>> entries) {
    Dictionary dict;
    for (const auto& [key, value] : entries) dict.entries.push_back({key, value});
    return dict;
}

TEST(Writer, Reals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The digits are the shortest that read back to the same double, and zeros fill the rest. 2^60
    // is exactly 1152921504606846976, but sixteen digits identify it, so it ends in 7000. 0.1 +
    // 0.2 needs seventeen digits and shows them all.
    struct Case {
        double value;
        std::string text;
    } cases[] = {
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.5, "0.5"},
        {-0.0, "0"},
        {1e-7, "0.0000001"},
        {2.5e-5, "0.000025"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123.456, "123.456"},
        {-0.001, "-0.001"},
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        // From 10^15 up a whole number keeps its decimal point: as an integer
        // token it would soon pass what readers take.
        {1e15, "1000000000000000.0"},
        {1e15 + 0.5, "1000000000000000.5"},
        {1e20, "100000000000000000000.0"},
        {-1.5e17, "-150000000000000000.0"},
        {1152921504606846976.0, "1152921504606847000.0"},
        // Magnitudes beyond 32-bit floats are clamped to the largest, and
        // those below the smallest normal float are written as zero.
        {3.4028234663852886e38, "340282346638528860000000000000000000000.0"},
        {1e39, "340282346638528860000000000000000000000.0"},
        {-std::numeric_limits<double>::max(), "-340282346638528860000000000000000000000.0"},
        {1.1754943508222875e-38, "0.000000000000000000000000000000000000011754943508222875"},
        {1e-39, "0"},
        {-5e-324, "0"},
        {nan, "0"},
        {inf, "0"},
        {-inf, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written_text(Object::real(c.value)), c.text) << c.value;
    }
}

TEST(Writer, Scalars) {
    // The extreme rows check that the full width of each integer is written: both ends of int64,
    // and the largest 32-bit object number with the largest 16-bit generation.
    struct Case {
        Object object;
        std::string text;
    } cases[] = {
        {Object::null(), "null"},
        {Object::boolean(true), "true"},
        {Object::boolean(false), "false"},
        {Object::integer(0), "0"},
        {Object::integer(-17), "-17"},
        {Object::integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Object::integer(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
        {Reference{12, 0}, "12 0 R"},
        {Reference{4294967295u, 65535}, "4294967295 65535 R"},
    };
    for (const auto& c : cases) EXPECT_EQ(written_text(c.object), c.text);
}

TEST(Writer, Strings) {
    // The s suffix keeps the NUL byte, which a plain literal would end at. "A" is a literal of its
    // own because in "\x02A" it would be taken as another hex digit. "a\bbcdefg\f" has two special
    // bytes in nine (8 > 9 fails), so it stays literal, while "\xE9" alone is all special and goes
    // to hex.
    struct Case {
        std::string bytes;
        bool hex;
        std::string text;
    } cases[] = {
        {"", false, "()"},
        {"", true, "<>"},
        {"ab", true, "<6162>"},
        {"a(b", false, "(a\\(b)"},
        {"()", false, "(\\(\\))"},
        {"back\\slash", false, "(back\\\\slash)"},
        {"a\tb\nc\rd", false, "(a\\tb\\nc\\rd)"},
        {"a\bbcdefg\f", false, "(a\\bbcdefg\\f)"},
        {"\x00\x01\x02"s "A", false, "<00010241>"},
        {"\xE9", false, "<E9>"},
        {"Caf\xE9 au lait", false, "(Caf\\351 au lait)"},
        {"abc\x0B", false, "(abc\\013)"},  // one special in four: literal
        {"ab\x0B", false, "<61620B>"},      // one in three: hex
        {"\t\n\r\t", false, "(\\t\\n\\r\\t)"},  // TAB, LF and CR are not special
        {"x\x7F\x80\xFF", false, "<787F80FF>"},
        {"abcdefgh\x7F\xFF", false, "(abcdefgh\\177\\377)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written_text(Object::string(c.bytes, c.hex)), c.text) << c.text;
    }
}

TEST(Writer, Names) {
    // The empty name is a lone slash. The row with a NUL byte uses the s suffix, so that its
    // length is not cut to zero.
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"Type", "/Type"},
        {"", "/"},
        {"A B", "/A#20B"},
        {"a#b", "/a#23b"},
        {"%()/<>[]{}", "/#25#28#29#2F#3C#3E#5B#5D#7B#7D"},
        {"\x00\x7F\x80\xE9"s, "/#00#7F#80#E9"},
        {"!~.;-_*", "/!~.;-_*"},
    };
    // Each name is written twice, once as an object and once through write_name, since both must
    // give the same bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(written_text(Object::name(c.bytes)), c.text);
        Bytes out;
        write_name(c.bytes, out);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.text);
    }
}

TEST(Writer, ContainersUseSingleSpaces) {
    Object nested =
        Array{Object(entries_dict({{"A", Object::integer(1)}})),
              Object(entries_dict({{"B", Array{Object::integer(1), Object::integer(2)}}}))};
    // Array elements are separated by a space even between "]" or ">>" and a delimiter, while
    // dictionary entries have none between them, as the next check shows with /Page/Parent.
    EXPECT_EQ(written_text(nested), "[<</A 1>> <</B [1 2]>>]");
    EXPECT_EQ(
        written_text(entries_dict({{"Type", Object::name("Page")}, {"Parent", Reference{3, 0}}})),
        "<</Type /Page/Parent 3 0 R>>");
    EXPECT_EQ(written_text(Array{}), "[]");
    EXPECT_EQ(written_text(Dictionary{}), "<<>>");
    EXPECT_EQ(written_text(Array{Object::name(""), Object::null(), Object::string("x")}),
              "[/ null (x)]");

    // The buffer starts with a byte of its own, so a function that cleared or overwrote it would
    // fail here.
    Bytes out = {'>'};
    ASSERT_TRUE(write_dictionary(entries_dict({{"K", Object::boolean(false)}}), out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "><</K false>>");  // appends
}

TEST(Writer, StreamLengthFollowsTheData) {
    // The three rows cover a wrong /Length corrected where it stands, one held as a reference
    // replaced by a direct number, and a missing one added at the end.
    struct Case {
        Dictionary dict;
        std::string text;
    } cases[] = {
        {entries_dict({{"Length", Object::integer(99)}, {"Filter", Object::name("X")}}),
         "<</Length 3/Filter /X>>\nstream\nabc\nendstream"},
        {entries_dict({{"Filter", Object::name("X")}, {"Length", Reference{9, 0}}}),
         "<</Filter /X/Length 3>>\nstream\nabc\nendstream"},
        {entries_dict({{"Filter", Object::name("X")}}),
         "<</Filter /X/Length 3>>\nstream\nabc\nendstream"},
    };
    for (const auto& c : cases) {
        Stream stream = new_stream(c.dict, Bytes{'a', 'b', 'c'});
        EXPECT_EQ(written_stream(stream), c.text);
        EXPECT_TRUE(dictionaries_equal(stream.dict, c.dict));  // the stored dictionary is untouched
    }
}

TEST(Writer, StreamWritesOnlyItsRange) {
    const SharedBytes buffer = share_bytes(Bytes{'x', 'a', 'b', 'y'});
    // The range is half open: positions 1 to 3 of "xaby" give "ab", two bytes.
    Stream inner{entries_dict({}), buffer, 1, 3, nullptr};
    EXPECT_EQ(written_stream(inner), "<</Length 2>>\nstream\nab\nendstream");
    // A start behind the end gives empty data, and the stored /Length of 2 is replaced by 0.
    Stream inverted{entries_dict({{"Length", Object::integer(2)}}), buffer, 3, 1, nullptr};
    EXPECT_EQ(written_stream(inverted), "<</Length 0>>\nstream\n\nendstream");
    // A range running past the buffer is treated as empty and not cut short: positions 2 to 9 of
    // four bytes give nothing, not "by".
    Stream past_end{entries_dict({}), buffer, 2, 9, nullptr};
    EXPECT_EQ(written_stream(past_end), "<</Length 0>>\nstream\n\nendstream");
}

TEST(Writer, RefusesAStreamAnywhereButAtTheTopOfAnIndirectObject) {
    const Stream inner = new_stream(entries_dict({}), Bytes{'a'});
    const Object in_dict = entries_dict({{"DecodeParms", inner}});
    const Object in_array = Array{Object::integer(1), Object(Array{Object(inner)})};
    // The outer stream is allowed at the top of an indirect object; it is the one inside its own
    // dictionary that causes the refusal. This shows that write_stream passes on a failure from
    // its entries.
    const Object in_stream_dict =
        new_stream(entries_dict({{"Filter", Array{Object(inner)}}}), Bytes{'b'});
    const Object* values[] = {&in_dict, &in_array, &in_stream_dict};
    for (const Object* value : values) {
        // One byte is placed first so that the checks can tell a cut back to the old size from a
        // full clear.
        Bytes out = {'%'};
        auto indirect = write_indirect_object(3, 0, *value, out);
        // This has to be an ASSERT: error() may only be read when the result holds an error.
        ASSERT_FALSE(indirect);
        EXPECT_EQ(indirect.error().kind, PdfError::Kind::Syntax);
        EXPECT_EQ(indirect.error().detail,
                  "object 3 holds a stream inside another value, which cannot be written");
        EXPECT_EQ(out, Bytes{'%'});  // nothing of the refused object stays
        EXPECT_FALSE(write_object(*value, out));
        EXPECT_EQ(out, Bytes{'%'});
    }
    Bytes out;
    EXPECT_FALSE(write_object(inner, out));  // a stream only ever stands as an indirect object
    EXPECT_FALSE(write_dictionary(*in_dict.as_dict(), out));
    EXPECT_TRUE(out.empty());
}

TEST(Writer, IndirectObject) {
    Bytes out;
    ASSERT_TRUE(write_indirect_object(12, 0, Object::integer(5), out));
    // The second object goes into the same buffer, so the expected text also shows that nothing
    // extra is put between two objects.
    ASSERT_TRUE(
        write_indirect_object(4294967295u, 65535, entries_dict({{"A", Object::null()}}), out));
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "12 0 obj\n5\nendobj\n4294967295 65535 obj\n<</A null>>\nendobj\n");
}

TEST(Writer, PdfDate) {
    // -86400 is exactly midnight, with remainder 0, so no further day is taken off; -1 does need
    // that step. 2000 is a leap year, being divisible by 400, and has its 29 February, while in
    // 2100 1 March follows 28 February directly.
    struct Case {
        std::int64_t seconds;
        std::string text;
    } cases[] = {
        {0, "D:19700101000000Z"},
        {951782400, "D:20000229000000Z"},
        {-1, "D:19691231235959Z"},
        {-86400, "D:19691231000000Z"},
        {1700000000, "D:20231114221320Z"},
        {4107542400, "D:21000301000000Z"},  // 2100 is no leap year
        {253402300799, "D:99991231235959Z"},
        {-62135596800, "D:00010101000000Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(pdf_date(c.seconds), c.text) << c.seconds;
    // The extremes do not overflow.
    EXPECT_TRUE(pdf_date(std::numeric_limits<std::int64_t>::min()).starts_with("D:-"));
    // The furthest years have twelve digits, so the closing "Z" shows that the text was not cut
    // off.
    EXPECT_TRUE(pdf_date(std::numeric_limits<std::int64_t>::max()).ends_with("Z"));
}

}  // namespace
}  // namespace ts::cos

/*
 * Checks values_equal on pairs of objects, most of them parsed from short PDF texts by parse_value
 * and the rest built directly where a text could not give the exact number. The scalar and
 * container tables are run in both directions, so an answer that depended on argument order would
 * show. Streams get their own helper, since a dictionary text alone cannot describe one. The last
 * test turns to NumberMatch::AsWritten, where numbers match if they would be written alike.
 */
#include "cos/value_equal.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "cos/parser.hpp"

namespace ts::cos {
namespace {

// A text that does not parse records a test failure but does not stop the test: the caller then
// gets a default Object to compare.
Object parse_value(std::string_view text) {
    Lexer lexer{std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0};
    auto object = parse_object(lexer, 0);
    EXPECT_TRUE(object.has_value()) << text;
    return object ? std::move(*object) : Object();
}

TEST(ValuesEqual, ComparesMeaningNotForm) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"(AB)", "<4142>", true},
        {"(AB)", "(AC)", false},
        {"612", "612.0", true},
        {"612", "612.5", false},
        {"9007199254740993", "9007199254740992", false},  // beyond a double's digits
        {"/Name", "/Name", true},
        {"/Name", "(Name)", false},
        {"true", "true", true},
        {"null", "0", false},
        {"3 0 R", "3 0 R", true},
        {"3 0 R", "3 1 R", false},
        {"[1 (x) [2.0]]", "[1.0 <78> [2]]", true},
        {"[1 2]", "[1 2 3]", false},
        {"<< /A (x) /B [1] >>", "<< /A <78> /B [1.0] >>", true},
        {"<< /A 1 /B 2 >>", "<< /B 2 /A 1 >>", false},
        {"<< /A 1 >>", "<< /A 1 /B 2 >>", false},
        {"<< /Length 3 >>", "<< /Length 4 >>", false},  // only a stream's /Length is the writer's
    };
    for (const auto& c : cases) {
        EXPECT_EQ(values_equal(parse_value(c.a), parse_value(c.b)), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(values_equal(parse_value(c.b), parse_value(c.a)), c.equal) << c.b << " / " << c.a;
    }
}

TEST(ValuesEqual, AnIntegerEqualsOnlyTheRealOfExactlyItsValue) {
    // The largest int64 is 2^63 - 1, which a double cannot hold: converting it rounds to 2^63, so
    // a comparison made in double would wrongly match the third row. The smallest, -2^63, is
    // exactly a double and does match.
    const struct {
        Object a;
        Object b;
        bool equal;
    } cases[] = {
        {Object::integer(-3), Object::real(-3.0), true},
        {Object::integer(std::numeric_limits<std::int64_t>::max()), Object::real(9.3e18), false},
        {Object::integer(std::numeric_limits<std::int64_t>::max()),
         Object::real(9223372036854775808.0), false},
        {Object::integer(std::numeric_limits<std::int64_t>::min()),
         Object::real(-9223372036854775808.0), true},
        {Object::integer(0), Object::real(std::numeric_limits<double>::quiet_NaN()), false},
        {Object::integer(0), Object::real(-0.0), true},
        {Object::integer(1), Object::boolean(true), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(values_equal(c.a, c.b), c.equal);
        EXPECT_EQ(values_equal(c.b, c.a), c.equal);
    }
}

TEST(ValuesEqual, StreamsCompareTheirBytesAndAllButTheLength) {
    auto stream = [](std::string_view dict, std::string_view data) {
        // The conditional yields a Dictionary of its own, so the stream keeps no pointer into the
        // parsed temporaries, which die with this statement.
        return Object(
            new_stream(parse_value(dict).as_dict() ? *parse_value(dict).as_dict() : Dictionary{},
                       Bytes(data.begin(), data.end())));
    };
    // /Length differs here in value and in position, though entry order otherwise counts.
    EXPECT_TRUE(values_equal(stream("<< /Length 3 /F (a) >>", "abc"),
                             stream("<< /F <61> /Length 9 >>", "abc")));
    EXPECT_FALSE(values_equal(stream("<< /F (a) >>", "abc"), stream("<< /F (a) >>", "abd")));
    EXPECT_FALSE(values_equal(stream("<< /F (a) >>", "abc"), stream("<< /F (b) >>", "abc")));
}

TEST(ValuesEqual, NumbersAsWrittenMatchWhatAFileReadsBack) {
    const struct {
        double written;
        const char* read;
    } cases[] = {{72.0, "72"}, {72.25, "72.25"}, {1e-300, "0"}, {-1e-300, "0.0"}};
    // 1e-300 and -1e-300 lie below the smallest normal float, so both are written as 0.
    for (const auto& c : cases) {
        const Object written = Object::real(c.written);
        const Object read = parse_value(c.read);
        EXPECT_TRUE(values_equal(written, read, NumberMatch::AsWritten)) << c.read;
    }
    // Both exceed the largest float and are clamped to it, so they are written alike. Without
    // AsWritten, the next check keeps 1e-300 apart from 0.
    EXPECT_TRUE(values_equal(Object::real(1e300), Object::real(1e301), NumberMatch::AsWritten));
    EXPECT_FALSE(values_equal(Object::real(1e-300), parse_value("0")));
}

}  // namespace
}  // namespace ts::cos

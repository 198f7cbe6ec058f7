/*
 * Feeds short PDF fragments to the lexer and the object parser and checks the value, the exact
 * error and the offset where reading stopped. Plain values go through parse_at, which starts a
 * fresh Lexer at depth 0, and table helpers compare the outcome with expected objects or errors
 * built by one-letter functions. Numbered objects go through parse_indirect, which adds the
 * header, the stream data and the repair of /Length. The tests share no mutable state of their
 * own, but the parser keeps per-thread scratch space, so one test parses good text straight after
 * failing text.
 */
#include "cos/parser.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "cos/writer.hpp"

namespace ts::cos {
namespace {

using namespace std::string_literals;

// The span borrows the characters, so the text has to outlive each Lexer that reads it. The cast
// makes bytes from 0x80 up arrive as unsigned values, whatever the sign of char.
std::span<const std::uint8_t> span_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Renders an object for failure messages through the writer. A write that fails is reported by
// EXPECT_TRUE, and whatever reached the buffer is still returned.
std::string shown(const Object& object) {
    Bytes out;
    EXPECT_TRUE(write_object(object, out));
    return std::string(out.begin(), out.end());
}

Object I(std::int64_t v) { return Object::integer(v); }
Object F(double v) { return Object::real(v); }
Object N(std::string_view bytes) { return Object::name(bytes); }
Object S(std::string_view bytes) { return Object::string(bytes); }
// The second argument sets the hex flag, which objects_equal compares, so H("AB") does not match
// S("AB") although the bytes are the same.
Object H(std::string_view bytes) { return Object::string(bytes, true); }
Object R(std::uint32_t number, std::uint16_t generation) { return Reference{number, generation}; }
Object A(std::initializer_list<Object> items) { return Array(items); }
// Entries are appended as given, with no merging of repeated keys. An expected dictionary must
// therefore be spelled in its final form: one entry for a key, at the place where the key first
// appeared.
Object D(std::initializer_list<std::pair<const char*, Object>> entries) {
    Dictionary dict;
    for (const auto& [key, value] : entries) dict.entries.push_back({key, value});
    return dict;
}

// Keeps the stop position beside the result, because the Lexer is gone once parse_at returns and
// the position matters after failures too.
struct Parsed {
    PdfResult<Object> result;
    std::size_t pos;
};

Parsed parse_at(std::string_view text) {
    Lexer lexer{span_of(text), 0};
    auto result = parse_object(lexer, 0);
    return {std::move(result), lexer.pos};
}

struct ValueCase {
    std::string input;
    Object expected;
};

// A failed ASSERT_TRUE returns from this helper, not from the test that called it: the later cases
// of the table go unchecked, while the calling test carries on. SCOPED_TRACE names the input in
// each message.
void expect_values(const std::vector<ValueCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Parsed parsed = parse_at(c.input);
        ASSERT_TRUE(parsed.result) << parsed.result.error().message();
        EXPECT_TRUE(objects_equal(*parsed.result, c.expected))
            << "got " << shown(*parsed.result) << " want " << shown(c.expected);
        // Strings and reals compare their form too: objects_equal checks the
        // hex flag; the kind check keeps 5 and 5.0 apart.
        EXPECT_EQ(parsed.result->kind(), c.expected.kind());
    }
}

// "false%comment" works because '%' is a delimiter and so ends the token, just as a blank would.
TEST(Parser, Keywords) {
    expect_values({{"null", Object::null()},
                   {"true", Object::boolean(true)},
                   {"false%comment", Object::boolean(false)},
                   {"  % lead\r\n true", Object::boolean(true)}});
}

// An integer stays one while it fits in 64 signed bits: 9223372036854775807 is an integer, one
// more becomes a real, and leading zeros do not count towards the size. A doubled sign folds into
// one, so "--5" is -5, and signs without digits read as 0. A real stops at the first part that
// does not fit, so "1.2.3" gives 1.2 and "1.5abc" gives 1.5.
TEST(Parser, Numbers) {
    expect_values({
        {"0", I(0)},
        {"+5", I(5)},
        {"++5", I(5)},
        {"--5", I(-5)},
        {"-", I(0)},
        {"+", I(0)},
        {"+-", I(0)},
        {"-17", I(-17)},
        {"000000000000000000000012", I(12)},
        {"9223372036854775807", I(9223372036854775807)},
        {"-9223372036854775808", I(std::numeric_limits<std::int64_t>::min())},
        {"9223372036854775808", F(9223372036854775808.0)},
        {"123456789012345678901234567890", F(123456789012345678901234567890.0)},
        {"1e5", F(100000.0)},
        {"-2E-2", F(-0.02)},
        {"5.", F(5.0)},
        {".5", F(0.5)},
        {"+.5", F(0.5)},
        {"--.5", F(-0.5)},
        {"1.2.3", F(1.2)},
        {".", F(0.0)},
        {"-.", F(0.0)},
        {"1.5e3", F(1500.0)},
        {"1.5e", F(1.5)},
        {"1.5e--3", F(0.0015)},  // the doubled sign is repaired anywhere
        {"1.5abc", F(1.5)},
        {"0.1", F(0.1)},
        {"1.0e-400", F(0.0)},
        {"1e-400", F(0.0)},
    });
}

// The largest finite double is about 1.8e308, so 1e400 has to become infinity rather than an
// error. The sign must survive, which signbit checks against the first character. "-inf" is read
// as a number too, since a token that starts with a sign takes the number path.
TEST(Parser, OutOfRangeRealsBecomeInfinity) {
    for (const char* text : {"1e400", "1.0e400", "-1e400", "-inf", "1e99999999999999999999999"}) {
        SCOPED_TRACE(text);
        Parsed parsed = parse_at(text);
        ASSERT_TRUE(parsed.result);
        ASSERT_TRUE(parsed.result->as_real());
        EXPECT_TRUE(std::isinf(*parsed.result->as_real()));
        EXPECT_EQ(std::signbit(*parsed.result->as_real()), text[0] == '-');
    }
}

// Tokens of 100000 digits must be read whole, without a fixed-size buffer cutting them short.
TEST(Parser, HugeNumberTokens) {
    const std::string digits(100000, '1');
    Parsed overflow = parse_at(digits);
    ASSERT_TRUE(overflow.result);
    EXPECT_EQ(*overflow.result->as_real(), std::numeric_limits<double>::infinity());

    Parsed underflow = parse_at("0." + std::string(100000, '0') + "1");
    ASSERT_TRUE(underflow.result);
    EXPECT_EQ(*underflow.result->as_real(), 0.0);

    // A long mantissa brought back into range by its exponent.
    Parsed scaled = parse_at(digits + "e-99990");
    // The 100000 ones stand for about 1.11e99999, far out of range alone, and "e-99990" brings
    // that down to about 1.11e9. The exponent therefore has to be applied before the range is
    // judged.
    ASSERT_TRUE(scaled.result);
    EXPECT_DOUBLE_EQ(*scaled.result->as_real(), 1111111111.1111111);
}

// A reference needs three tokens, so the parser looks ahead from an integer. In "[1 2 3 R 4]" the
// look from 1 finds 3 where R should be, so 1 stays an integer and the next look, from 2,
// succeeds. A generation above 65535 is clamped, as 70000 shows, but one that does not fit in 32
// bits, such as 4294967296, becomes 0.
TEST(Parser, References) {
    expect_values({
        {"1 2 R", R(1, 2)},
        {"[1 2 R]", A({R(1, 2)})},
        {"[1 2 3 R 4]", A({I(1), R(2, 3), I(4)})},
        {"5 70000 R", R(5, 65535)},
        {"5 4294967295 R", R(5, 65535)},
        {"5 4294967296 R", R(5, 0)},
        {"4294967295 0 R", R(4294967295u, 0)},
        {"1 0 % comment\n R", R(1, 0)},
        {"+7 0 R", R(7, 0)},
        {"[1 2 R/A]", A({R(1, 2), N("A")})},
        // The common written form, at the end of the input and before each
        // kind of delimiter, and forms close to it.
        {"7 0 R", R(7, 0)},
        {"[7 0 R]", A({R(7, 0)})},
        {"[7 0 R 8 0 R]", A({R(7, 0), R(8, 0)})},
        {"[7 0 R(s)7 0 R<</A 1>>]", A({R(7, 0), S("s"), R(7, 0), D({{"A", I(1)}})})},
        {"[7 0 R%c\n]", A({R(7, 0)})},
        {"7 00 R", R(7, 0)},
        {"7  0 R", R(7, 0)},
        {"7 0\nR", R(7, 0)},
    });
}

// When the look ahead fails, the lexer must return to just after the first integer, or the
// following tokens would be lost to the caller. "7 0 Rx" thus yields 7 with the position at 1. An
// object number beyond 32 bits stops the match (4294967296 ends at 10), and so does a sign on the
// generation.
TEST(Parser, IntegersThatAreNotReferences) {
    struct Case {
        std::string input;
        std::int64_t value;
        std::size_t pos;
    } cases[] = {
        {"7 0 Rx", 7, 1},
        {"7 0 RR", 7, 1},
        {"7 0 R0", 7, 1},
        {"7 0 R.", 7, 1},
        {"4294967296 0 R", 4294967296, 10},
        {"1 2", 1, 1},
        {"1 +0 R", 1, 1},
        {"1 0x R", 1, 1},
        {"1 0", 1, 1},
        {"3 2 obj", 3, 1},
        {"- 0 R", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Parsed parsed = parse_at(c.input);
        ASSERT_TRUE(parsed.result);
        ASSERT_TRUE(parsed.result->as_int());
        EXPECT_EQ(*parsed.result->as_int(), c.value);
        EXPECT_EQ(parsed.pos, c.pos);
    }
}

// An octal escape takes at most three digits, so "\0053" is byte 5 followed by the character 3,
// and it keeps the low eight bits: 777 octal is 511, which leaves 255. A raw CR, LF or CR LF
// becomes a single LF, while a line end after a backslash disappears. Balanced inner parentheses
// belong to the string, and an unknown escape such as "\q" loses its backslash.
TEST(Parser, LiteralStrings) {
    expect_values({
        {"()", S("")},
        {"(a\\\nb)", S("ab")},
        {"(a\\\r\nb)", S("ab")},
        {"(a\\\rb)", S("ab")},
        {"(\\101)", S("A")},
        {"(\\0053)", S("\x05"s "3")},
        {"(\\777)", S("\xFF")},
        {"(\\0)", S("\0"s)},
        {"(\\12x)", S("\nx")},
        {"(a(b)c)", S("a(b)c")},
        {"(\\()", S("(")},
        {"(x\\)\\\\)", S("x)\\")},
        {"(\\q)", S("q")},
        {"(\\n\\r\\t\\b\\f)", S("\n\r\t\b\f")},
        {"(a\r\nb)", S("a\nb")},
        {"(a\rb)", S("a\nb")},
        {"(a\nb)", S("a\nb")},
        {"(a\r\r\nb)", S("a\n\nb")},
        {"(\xE9\x00)"s, S("\xE9\x00"s)},
    });
}

// White space between digits is skipped, and an odd last digit counts as the high half of a byte:
// <414> gives 0x41 and 0x40.
TEST(Parser, HexStrings) {
    expect_values({
        {"<41 42>", H("AB")},
        {"<414>", H("\x41\x40")},
        {"<>", H("")},
        {"< 4\n1\t>", H("A")},
        {"<6a6B>", H("jk")},
        {"<00ff>", H("\x00\xFF"s)},
    });
}

// '#' is decoded when two hex digits follow and is kept as it stands otherwise. In "/##41" the
// first '#' is followed by "#4", so it stays, and the second one with 41 gives A, which makes the
// name "#A". A lone slash is a valid, empty name.
TEST(Parser, Names) {
    expect_values({
        {"/Type", N("Type")},
        {"/A#42", N("AB")},
        {"/A#4", N("A#4")},
        {"/A#4g", N("A#4g")},
        {"/#", N("#")},
        {"/##41", N("#A")},
        {"/A#00B", N("A\0B"s)},
        {"/a#2f#2F", N("a//")},
        {"/ ", N("")},
        {"/", N("")},
        {"/\xE9t\xE9", N("\xE9t\xE9")},
    });
    Parsed parsed = parse_at("/Name(x)");
    // The slash and four letters take five bytes, and the "(" that ends the name is left for the
    // next read.
    EXPECT_EQ(parsed.pos, 5u);
}

// A bracket inside a comment does not close the array: "[1 %x]" goes on to the next line and ends
// at the second bracket.
TEST(Parser, Arrays) {
    expect_values({
        {"[]", A({})},
        {"[ ]", A({})},
        {"[1 [2] /A (s) <61>]", A({I(1), A({I(2)}), N("A"), S("s"), H("a")})},
        {"[1 %x]\n 2]", A({I(1), I(2)})},
        {"[true false null]", A({Object::boolean(true), Object::boolean(false), Object::null()})},
        {"[/A/B]", A({N("A"), N("B")})},
    });
}

// A repeated key takes the last value but keeps its first place, and keys are compared after
// decoding, so /A#42 and /AB are one key. A key directly before ">>" gets null. Anything but a
// name in key position is dropped, a stray ")" as well as a whole array.
TEST(Parser, Dictionaries) {
    expect_values({
        {"<<>>", D({})},
        {"<< /A 1 /A 2 >>", D({{"A", I(2)}})},
        {"<< /B 1 /A 2 /B 3 >>", D({{"B", I(3)}, {"A", I(2)}})},
        {"<< /A /B >>", D({{"A", N("B")}})},
        {"<< /A >>", D({{"A", Object::null()}})},
        {"<</A>>", D({{"A", Object::null()}})},
        {"<< /A 1 ) /B 2 >>", D({{"A", I(1)}, {"B", I(2)}})},
        {"<< 5 /A 1 (x) [1 2] >>", D({{"A", I(1)}})},
        {"<</Type/Page/Parent 3 0 R/Kids[1 0 R]>>",
         D({{"Type", N("Page")}, {"Parent", R(3, 0)}, {"Kids", A({R(1, 0)})}})},
        {"<< /D << /E [ ] >> >>", D({{"D", D({{"E", A({})}})}})},
        {"<< /A#42 1 /AB 2 >>", D({{"AB", I(2)}})},
        {"<< /AB 1 /AC 2 /AB 3 /BB 4 >>", D({{"AB", I(3)}, {"AC", I(2)}, {"BB", I(4)}})},
        {"<< / 1 /A 2 / 3 >>", D({{"", I(3)}, {"A", I(2)}})},
    });
}

TEST(Parser, LargeDictionaryKeepsFirstPositionsOfRepeatedKeys) {
    std::string text = "<<";
    for (int i = 0; i < 40; ++i) text += " /K" + std::to_string(i) + " " + std::to_string(i);
    text += " /K3 100 /K30 300 /K39 -1 >>";
    Parsed parsed = parse_at(text);
    ASSERT_TRUE(parsed.result);
    const Dictionary& dict = *parsed.result->as_dict();
    ASSERT_EQ(dict.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(dict.entries[i].key, "K" + std::to_string(i));
        // The three repeated keys carry their later values at their old index: K3 holds 100 at
        // place 3, and the size stays 40 rather than growing to 43.
        std::int64_t want = i == 3 ? 100 : i == 30 ? 300 : i == 39 ? -1 : i;
        EXPECT_EQ(*dict.entries[i].value.as_int(), want);
    }
}

TEST(Parser, HugeDictionariesStayLinear) {
    // A scan per key would take minutes here.
    std::string text = "<<";
    for (int i = 0; i < 100000; ++i) text += "/K" + std::to_string(i) + " " + std::to_string(i);
    // Each round overwrites the first entry, so the count stays at 100000 and K0 ends with the
    // value of the last round, 99999.
    for (int i = 0; i < 100000; ++i) text += "/K0 " + std::to_string(i);
    text += ">>";
    Parsed parsed = parse_at(text);
    ASSERT_TRUE(parsed.result);
    const Dictionary& dict = *parsed.result->as_dict();
    ASSERT_EQ(dict.size(), 100000u);
    EXPECT_EQ(*dict.entries[0].value.as_int(), 99999);
    EXPECT_EQ(dict.entries[99999].key, "K99999");
}

// Containers are built on per-thread scratch space: a parse that fails
// deep inside nested containers leaves none of its entries to the next one.
TEST(Parser, FailedNestedParseLeavesNothingToTheNext) {
    const std::string failing[] = {
        "<< /A << /B [1 2 << /C (x",
        "[ [ << /K 1 /K 2 [ 3",
        "<< /A [ << /B 1 >> << /C 2",
        "<< /D 1 /E << /F [ /G ) >>",
    };
    for (const std::string& text : failing) {
        SCOPED_TRACE(text);
        ASSERT_FALSE(parse_at(text).result);
        // The two inputs have a dictionary and an array outermost, each with both kinds nested
        // inside, so an entry left over from the failed parse would show up as an extra element or
        // key in one of them.
        expect_values({
            {"<< /A 1 /B [2 << /C 3 >>] >>", D({{"A", I(1)}, {"B", A({I(2), D({{"C", I(3)}})})}})},
            {"[<< /K 1 >> [<< >>] 4]", A({D({{"K", I(1)}}), A({D({})}), I(4)})},
        });
    }
}

// The error offset and the stop position differ when a token was consumed before it was refused:
// ")" is reported at 0 with the lexer at 1.
struct ErrorCase {
    std::string input;
    std::string message;
    std::uint64_t offset;
    std::size_t pos;  // where the lexer stands after the failure
};

void expect_errors(const std::vector<ErrorCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Parsed parsed = parse_at(c.input);
        ASSERT_FALSE(parsed.result) << "parsed as " << shown(*parsed.result);
        EXPECT_EQ(parsed.result.error(), PdfError::syntax(c.message, c.offset));
        EXPECT_EQ(parsed.pos, c.pos);
    }
}

// Where the error points depends on the kind. A bad keyword or byte is reported at its start, an
// unterminated string or container at the end of the data, and a bad hex digit one past it: the G
// of "<4G>" is at 2 and the offset is 3. A token that is not valid UTF-8 is shown with U+FFFD in a
// keyword error, but is left out of "bad number". A stray ")" fails as a dictionary value, though
// it is dropped in key position.
TEST(Parser, Errors) {
    expect_errors({
        {"", "unexpected end of data", 0, 0},
        {"  % only a comment", "unexpected end of data", 18, 18},
        {")", "unexpected byte 0x29", 0, 1},
        {"  }", "unexpected byte 0x7d", 2, 3},
        {">", "unexpected byte 0x3e", 0, 1},
        {"foo bar", "unexpected keyword foo", 0, 3},
        {" R", "unexpected keyword R", 1, 2},
        {"True", "unexpected keyword True", 0, 4},
        {"\xFF\xFE", "unexpected keyword \uFFFD\uFFFD", 0, 2},
        {"1\xFF ", "bad number", 2, 2},
        {"---5", "bad number ---5", 0, 4},
        {"12abc", "bad number 12abc", 0, 5},
        {"1e5x", "bad number 1e5x", 0, 4},
        {"[1 -2 R]", "unexpected keyword R", 6, 7},
        {"[1 ) 2]", "unexpected byte 0x29", 3, 4},
        {"(abc", "unterminated string", 4, 4},
        {"(abc\\", "unterminated string", 5, 5},
        {"(a(b)", "unterminated string", 5, 5},
        {"<4G>", "invalid hex digit", 3, 3},
        {"<41% comment>", "invalid hex digit", 4, 4},
        {"<41", "unterminated hex string", 3, 3},
        {"[1 2", "unterminated array", 4, 4},
        {"[1 (x", "unterminated string", 5, 5},
        {"<< /A 1", "unterminated dictionary", 7, 7},
        {"<< /A 1 >", "unterminated dictionary", 9, 9},
        {"<< /A ) >>", "unexpected byte 0x29", 6, 7},
        {"<< /A", "unexpected end of data", 5, 5},
        {"<< /A foo >>", "unexpected keyword foo", 6, 9},
    });
}

// Checks the wording around the message, which the table above does not: the prefix and the offset
// are added by message().
TEST(Parser, ErrorText) {
    Parsed parsed = parse_at("<< /A ) >>");
    ASSERT_FALSE(parsed.result);
    EXPECT_EQ(parsed.result.error().message(), "syntax error at byte 6: unexpected byte 0x29");
}

// Repeats the opening and closing text around the inner text, so 2 levels of "[" and "]" around
// "7" give "[[7]]". An empty closing text leaves the containers open.
std::string nested(std::size_t levels, std::string_view open, std::string_view inner, std::string_view close) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < levels; ++i) text += close;
    return text;
}

// Follows the first element down `levels` times.
const Object* descend(const Object& root, std::size_t levels) {
    const Object* at = &root;
    for (std::size_t i = 0; i < levels; ++i) {
        const Array* array = at->as_array();
        // A missing level gives null instead of reading the front of an empty array, so callers
        // check for null before they use the result.
        if (!array || array->empty()) return nullptr;
        at = &array->front();
    }
    return at;
}

// The outermost of the 129 arrays is at depth 0 and the innermost at 128, so its elements would be
// at 129, which kMaxNestingDepth refuses. Such an array skips its content unparsed, which is why
// the unclosed "<<" does no harm. With 128 arrays the 7 sits at depth 128 and is still read.
TEST(ParserNesting, ArrayAtTheDepthLimitComesOutEmpty) {
    Parsed parsed = parse_at(nested(129, "[", "1 /A (x) <<", "]"));
    ASSERT_TRUE(parsed.result) << parsed.result.error().message();
    const Object* innermost = descend(*parsed.result, 128);
    ASSERT_NE(innermost, nullptr);
    ASSERT_TRUE(innermost->as_array());
    EXPECT_TRUE(innermost->as_array()->empty());

    Parsed shallower = parse_at(nested(128, "[", "7", "]"));
    ASSERT_TRUE(shallower.result);
    const Object* seven = descend(*shallower.result, 128);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(*seven->as_int(), 7);
}

// Unlike an array, a dictionary at depth 128 does not skip its content: it succeeds when empty and
// fails at its first value. That value follows the 128 brackets and the six bytes of "<< /A ",
// hence the offset 128 + 6.
TEST(ParserNesting, DictionaryAtTheDepthLimit) {
    Parsed empty = parse_at(nested(128, "[", "<<>>", "]"));
    ASSERT_TRUE(empty.result) << empty.result.error().message();
    const Object* dict = descend(*empty.result, 128);
    ASSERT_NE(dict, nullptr);
    EXPECT_TRUE(dict->as_dict());

    const std::string text = nested(128, "[", "<< /A 1 >>", "]");
    Parsed full = parse_at(text);
    ASSERT_FALSE(full.result);
    EXPECT_EQ(full.result.error(), PdfError::syntax("nesting too deep", 128 + 6));
}

// The depth is checked before white space is skipped: the lexer starts on the blank at 1, and both
// the error and the position stay there instead of moving to the digit at 2.
TEST(ParserNesting, NestingTooDeepConsumesNothing) {
    Lexer lexer{span_of("  1"), 1};
    auto result = parse_object(lexer, kMaxNestingDepth);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), PdfError::syntax("nesting too deep", 1));
    EXPECT_EQ(lexer.pos, 1u);
}

// Recursion must stop at the depth limit however long the input is. Open arrays past the limit are
// scanned to the end, so the error names offset 100000. With "<</A " each level takes five bytes,
// and the refused value starts after 128 full levels and five more bytes. The open parentheses all
// belong to one string.
TEST(ParserNesting, HostileDepthFailsWithoutExhaustingTheStack) {
    struct Case {
        std::string input;
        std::string message;
        std::uint64_t offset;
    } cases[] = {
        {std::string(100000, '['), "unterminated array", 100000},
        // The value of the dictionary at depth 128 is refused.
        {nested(50000, "<</A ", "", ""), "nesting too deep", 128 * 5 + 5},
        // Errors of stray values in key position are dropped on the way up.
        {nested(50000, "[<<", "", ""), "unterminated dictionary", 150000},
        {std::string(100000, '('), "unterminated string", 100000},
    };
    for (const auto& c : cases) {
        Parsed parsed = parse_at(c.input);
        ASSERT_FALSE(parsed.result);
        EXPECT_EQ(parsed.result.error(), PdfError::syntax(c.message, c.offset));
    }
    // Balanced but far too deep: the levels past the limit are skipped over.
    const std::string balanced = nested(100000, "[", "", "]");
    Parsed parsed = parse_at(balanced);
    ASSERT_TRUE(parsed.result);
    EXPECT_NE(descend(*parsed.result, 128), nullptr);
}

// A comment runs up to a CR or LF, which is then skipped as white space, so in the first case both
// comments and their line ends are passed and the lexer stops on the X at 9. NUL counts as white
// space too, and a comment may end with the data.
TEST(Lexer, SkipWhitespaceSkipsCommentsAndLineEnds) {
    struct Case {
        std::string input;
        std::size_t pos;
    } cases[] = {
        {"  %c\r\n%d\nX", 9}, {"\0\t\f x"s, 4}, {"%abc", 4}, {"x", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        Lexer lexer{span_of(c.input), 0};
        skip_whitespace(lexer);
        EXPECT_EQ(lexer.pos, c.pos) << c.input;
    }
}

// The token is the run of regular bytes at the position, and bytes above 0x7F are regular. At a
// delimiter or blank the result is empty and the position does not move, so a caller that loops on
// read_token must step over that byte itself, as the assignments to pos do here.
TEST(Lexer, ReadTokenStopsAtWhitespaceAndDelimiters) {
    const std::string text = "abc/def g\xE9h(";
    Lexer lexer{span_of(text), 0};
    EXPECT_EQ(read_token(lexer), "abc");
    EXPECT_EQ(lexer.pos, 3u);
    EXPECT_EQ(read_token(lexer), "");  // at "/": nothing is skipped
    EXPECT_EQ(lexer.pos, 3u);
    lexer.pos = 4;
    EXPECT_EQ(read_token(lexer), "def");
    lexer.pos = 8;
    EXPECT_EQ(read_token(lexer), "g\xE9h");
    EXPECT_EQ(lexer.pos, 11u);
}

// A failed match still leaves the lexer past the blanks: "  ob" stops at 2, not at 0. The keyword
// must end at a delimiter, white space or the end of the data, so "objx" does not match while
// "obj<<" does.
TEST(Lexer, ExpectKeyword) {
    struct Case {
        std::string input;
        bool found;
        std::size_t pos;
    } cases[] = {
        {"  obj ", true, 5}, {"obj", true, 3},      {"obj<<", true, 3},  {"%c\nobj", true, 6},
        {"objx", false, 0},  {"  ob", false, 2},    {" endobj", false, 1}, {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Lexer lexer{span_of(c.input), 0};
        EXPECT_EQ(expect_keyword(lexer, "obj"), c.found);
        EXPECT_EQ(lexer.pos, c.pos);
    }
}

TEST(Lexer, ByteClasses) {
    // The counter is an int because one of type std::uint8_t would wrap from 255 to 0 and the loop
    // would not end.
    for (int b = 0; b < 256; ++b) {
        const bool white = b == 0 || b == 9 || b == 10 || b == 12 || b == 13 || b == 32;
        const bool delimiter = std::string_view("()<>[]{}/%").find(static_cast<char>(b)) != std::string_view::npos;
        EXPECT_EQ(is_pdf_whitespace(static_cast<std::uint8_t>(b)), white) << b;
        EXPECT_EQ(is_pdf_delimiter(static_cast<std::uint8_t>(b)), delimiter) << b;
        EXPECT_EQ(is_pdf_regular(static_cast<std::uint8_t>(b)), !white && !delimiter) << b;
    }
}

// A resolver that can be called but has no answer, so an indirect /Length sends the parser to the
// search for "endstream". This differs from an empty LengthResolver, which cannot be called at
// all.
const LengthResolver kNoResolver = [](std::uint32_t, std::uint16_t) { return std::optional<std::int64_t>(); };

// Passes no file buffer, so streams own a copy of their data and do not depend on the text.
PdfResult<IndirectObject> parse_indirect(std::string_view text, std::size_t start = 0,
                                         const LengthResolver& resolver = kNoResolver) {
    return parse_indirect_object(span_of(text), start, nullptr, resolver);
}

// Returns the stored bytes with no filter applied. The fixed text for other objects turns a wrong
// kind into a readable mismatch instead of a null dereference.
std::string stream_text(const Object& object) {
    const Stream* stream = object.as_stream();
    if (!stream) return "<not a stream>";
    auto raw = stream->raw_bytes();
    return std::string(raw.begin(), raw.end());
}

// Header numbers are clamped, not refused: 99999999999 becomes 4294967295 and generation 99999
// becomes 65535, whereas a reference with such an object number would not be read as one. A body
// that is empty or broken before "endobj" becomes null. The word "stream" counts after a
// dictionary, so the array keeps its value and the rest is ignored.
TEST(IndirectObject, Headers) {
    struct Case {
        std::string input;
        std::size_t start;
        std::uint32_t number;
        std::uint16_t generation;
        Object value;
    } cases[] = {
        {"1 0 obj\n<< /A 1 >>\nendobj\n", 0, 1, 0, D({{"A", I(1)}})},
        {"  % c\n12 3 obj 5", 0, 12, 3, I(5)},
        {"xx 4 0 obj (s) endobj", 2, 4, 0, S("s")},
        {"+1 +0 obj true", 0, 1, 0, Object::boolean(true)},
        {"18446744073709551615 0 obj null", 0, 4294967295u, 0, Object::null()},
        {"0000000000000000000000007 0000000000000000000000 obj null", 0, 7, 0, Object::null()},
        {"99999999999 0 obj null", 0, 4294967295u, 0, Object::null()},
        {"1 99999 obj null", 0, 1, 65535, Object::null()},
        {"1 0 obj ) endobj", 0, 1, 0, Object::null()},
        {"1 0 obj endobj", 0, 1, 0, Object::null()},
        {"1 0 obj\r\nendobj", 0, 1, 0, Object::null()},
        {"1 0 obj [1 2] stream\nabc\nendstream", 0, 1, 0, A({I(1), I(2)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto parsed = parse_indirect(c.input, c.start);
        ASSERT_TRUE(parsed) << parsed.error().message();
        EXPECT_EQ(parsed->number, c.number);
        EXPECT_EQ(parsed->generation, c.generation);
        EXPECT_TRUE(objects_equal(parsed->value, c.value)) << shown(parsed->value);
    }
}

// The limit is the value, not the digit count: leading zeros are free, 18446744073709551615 is the
// largest number taken, and one more gives nothing. One plus sign is allowed, but neither a second
// one nor a minus, which is stricter than for number values.
TEST(IndirectObject, HeaderNumbersStopAtSixtyFourBits) {
    const std::pair<std::string_view, std::optional<std::uint64_t>> cases[] = {
        {"0", 0},
        {"+12", 12},
        {"9999999999999999999", 9999999999999999999u},
        {"18446744073709551615", 18446744073709551615u},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"000000000000000000000018446744073709551615", 18446744073709551615u},
        {"000000000000000000000018446744073709551616", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"++1", std::nullopt},
        {"-1", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& [token, expected] : cases) {
        EXPECT_EQ(header_number(token), expected) << token;
    }
}

// A bad header is reported where the header starts, and a missing "obj" where the keyword should
// stand after blanks, as with 5 in "1 0  objx 5". A start past the end is brought back to the end,
// so 50 is reported as 7. The broken string is an error here because no "endobj" follows it.
TEST(IndirectObject, Errors) {
    struct Case {
        std::string input;
        std::size_t start;
        std::string message;
        std::uint64_t offset;
    } cases[] = {
        {"1 obj 5", 0, "expected object header", 0},
        {"-1 0 obj 5", 0, "expected object header", 0},
        {"1 0.0 obj 5", 0, "expected object header", 0},
        {"ab 1 0x obj", 3, "expected object header", 3},
        {"99999999999999999999 0 obj", 0, "expected object header", 0},
        {"18446744073709551616 0 obj", 0, "expected object header", 0},
        {"1 18446744073709551620 obj", 0, "expected object header", 0},
        {"+ 0 obj null", 0, "expected object header", 0},
        {"1 0x0 obj null", 0, "expected object header", 0},
        {"1 0", 0, "expected 'obj'", 3},
        {"1 0 ob 5", 0, "expected 'obj'", 4},
        {"1 0  objx 5", 0, "expected 'obj'", 5},
        {"1 0 obj (abc", 0, "unterminated string", 12},
        {"1 0 obj", 0, "unexpected end of data", 7},
        {"1 0 obj", 50, "expected object header", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto parsed = parse_indirect(c.input, c.start);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error(), PdfError::syntax(c.message, c.offset));
    }
}

// Blanks after the keyword are skipped when a line end follows them; otherwise they are data, as
// in " hello". Exactly one line end is taken at the front and one before "endstream", so
// "\n\nendstream" leaves no data while "\n\nhello" keeps its second newline.
TEST(IndirectObject, StreamDataStartsAfterOneLineEnd) {
    struct Case {
        std::string after_keyword;  // bytes between "stream" and the data's end marker
        std::string data;
    } cases[] = {
        {"\nhello\nendstream", "hello"},
        {"\r\nhello\nendstream", "hello"},
        {"\rhello\nendstream", "hello"},
        {"  \r\nhello\nendstream", "hello"},
        {" \t\nhello\nendstream", "hello"},
        {"\n\nhello\nendstream", "\nhello"},
        {" hello\nendstream", " hello"},
        {"\n\nendstream", ""},
    };
    for (const auto& c : cases) {
        // A length of 99 runs past the end of these short texts, so it must be refused and give
        // the same result as no length at all.
        for (const char* length : {"", "/Length 99"}) {  // read by the search
            const std::string text = "7 0 obj << " + std::string(length) + " >> stream" + c.after_keyword;
            SCOPED_TRACE(text);
            auto parsed = parse_indirect(text);
            ASSERT_TRUE(parsed) << parsed.error().message();
            EXPECT_EQ(stream_text(parsed->value), c.data);
            EXPECT_EQ(dict_get_int(parsed->value.as_stream()->dict, "Length"),
                      static_cast<std::int64_t>(c.data.size()));
        }
    }
}

// A length is accepted when "endstream" follows the data it measures, with white space or a
// comment allowed between. Thus 13 keeps the inner "endstream" of "xxendstreamyy", which the
// search would have cut to "xx". The largest 64-bit length checks that adding it to the start does
// not overflow. The search drops a line end before the marker but not a space, so "hellox " keeps
// its last byte.
TEST(IndirectObject, StreamLength) {
    struct Case {
        std::string dict;
        std::string body;  // after "stream\n"
        std::string data;
    } cases[] = {
        // An accepted length keeps "endstream" inside the data.
        {"/Length 13", "xxendstreamyy\nendstream", "xxendstreamyy"},
        {"/Length 5", "hello  % note\r\nendstream", "hello"},
        {"/Length 5", "helloendstream", "hello"},
        // Wrong lengths fall back to the search.
        {"/Length 10", "abcdefghijkl\nendstream", "abcdefghijkl"},
        {"/Length 3", "hello\r\nendstream", "hello"},
        {"/Length -1", "hello\rendstream", "hello"},
        {"/Length 99999999999999", "hello\nendstream", "hello"},
        {"/Length 9223372036854775807", "hello\nendstream", "hello"},
        {"/Length 5.0", "hello world\nendstream", "hello world"},
        {"/Length 5", "hellox endstreamx", "hellox "},
        {"/Length 1 0 R", "hello\nendstream", "hello"},
    };
    for (const auto& c : cases) {
        const std::string text = "1 0 obj << " + c.dict + " /Filter /X >> stream\n" + c.body;
        SCOPED_TRACE(text);
        auto parsed = parse_indirect(text);
        ASSERT_TRUE(parsed) << parsed.error().message();
        EXPECT_EQ(stream_text(parsed->value), c.data);
        const Dictionary& dict = parsed->value.as_stream()->dict;
        ASSERT_EQ(dict.size(), 2u);
        EXPECT_EQ(dict.entries[0].key, "Length");  // replaced in place
        EXPECT_EQ(dict_get_int(dict, "Length"), static_cast<std::int64_t>(c.data.size()));
    }
}

// The resolver must be asked once, with the number and generation of the reference, and its answer
// is tested like a direct length. Here 5 lands right before the first "endstream". The reference
// in the dictionary is then replaced by the integer, so later readers need no lookup.
TEST(IndirectObject, LengthResolverAnswersIndirectLengths) {
    const std::string text = "1 0 obj << /Length 8 0 R >> stream\nhelloendstream\nendstream";
    std::vector<Reference> asked;
    auto parsed = parse_indirect(text, 0, [&](std::uint32_t n, std::uint16_t g) {
        asked.push_back({n, g});
        return std::optional<std::int64_t>(5);
    });
    ASSERT_TRUE(parsed);
    EXPECT_EQ(stream_text(parsed->value), "hello");
    EXPECT_EQ(asked, (std::vector<Reference>{Reference{8, 0}}));
    const Object* length = dict_get(parsed->value.as_stream()->dict, "Length");
    ASSERT_TRUE(length && length->as_int());
    EXPECT_EQ(*length->as_int(), 5);

    // Without a resolver answer the search finds the first "endstream".
    auto searched = parse_indirect(text);
    ASSERT_TRUE(searched);
    EXPECT_EQ(stream_text(searched->value), "hello");
    // Calling an empty std::function throws, so the parser has to treat one as giving no answer.
    auto unset = parse_indirect_object(span_of(text), 0, nullptr, LengthResolver());
    ASSERT_TRUE(unset);
    EXPECT_EQ(stream_text(unset->value), "hello");
}

// With no /Length to overwrite, the measured one goes after the existing entries, so their order
// is kept.
TEST(IndirectObject, MissingLengthIsAppended) {
    auto parsed = parse_indirect("1 0 obj << /Filter /X >> stream\nabc\nendstream");
    ASSERT_TRUE(parsed);
    const Dictionary& dict = parsed->value.as_stream()->dict;
    ASSERT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict.entries[1].key, "Length");
    EXPECT_EQ(*dict.entries[1].value.as_int(), 3);
}

// With neither "endstream" nor "endobj" nor a further object header there is nothing to end the
// data, even if /Length reaches exactly to the end of the input. The error points at the start of
// the data: 20 after the line end, or 19 when the input stops at the keyword.
TEST(IndirectObject, StreamWithoutEndstream) {
    struct Case {
        std::string input;
        std::uint64_t offset;
    } cases[] = {
        {"1 0 obj <<>> stream\nabc", 20},
        {"1 0 obj <<>> stream\nabcdefgh", 20},  // eight bytes: too few to hold the marker
        {"1 0 obj <<>> stream\nabcdefghijklmnop endstrea", 20},
        {"1 0 obj <</Length 3>> stream\nabc", 29},
        {"1 0 obj <<>> stream", 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto parsed = parse_indirect(c.input);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error(), PdfError::syntax("stream without endstream", c.offset));
    }
}

// The data ends at "endobj" or at the next object header, whichever stops it, and the white space
// before that is dropped. In the first case the later "endstream" belongs to object 2 and must not
// be used. A header needs two separate numbers and a whole "obj", so "3 obj", "x1 0 obj" and "1 0
// objx" remain data.
TEST(IndirectObject, StreamWithoutEndstreamEndsBeforeTheNextObject) {
    struct Case {
        std::string body;  // after "stream\n"
        std::string data;
    } cases[] = {
        {"BT (a) Tj ET\nendobj\n2 0 obj << >> stream\nx\nendstream", "BT (a) Tj ET"},
        {"BT (a) Tj ET\r\n \n12 0 obj << >> endobj", "BT (a) Tj ET"},
        // Text that only looks like part of a header stays data.
        {"ab 3 obj x1 0 obj 1 0 objx\nendobj", "ab 3 obj x1 0 obj 1 0 objx"},
    };
    for (const auto& c : cases) {
        const std::string text = "1 0 obj << /Length 2 >> stream\n" + c.body;
        SCOPED_TRACE(text);
        auto parsed = parse_indirect(text);
        ASSERT_TRUE(parsed) << parsed.error().message();
        EXPECT_EQ(stream_text(parsed->value), c.data);
        EXPECT_EQ(dict_get_int(parsed->value.as_stream()->dict, "Length"),
                  static_cast<std::int64_t>(c.data.size()));
    }
}

TEST(IndirectObject, StreamsPointIntoTheFileBuffer) {
    const std::string text = "%PDF-1.7\n3 0 obj << /Length 5 >> stream\nhello\nendstream endobj";
    const SharedBytes file = share_bytes(Bytes(text.begin(), text.end()));
    // The object starts at 9, right after the eight characters of the first line and its newline.
    // The stream then shares the buffer, and its start and end count from the beginning of the
    // file, not of the object.
    auto parsed = parse_indirect_object(*file, 9, file, kNoResolver);
    ASSERT_TRUE(parsed) << parsed.error().message();
    const Stream& stream = *parsed->value.as_stream();
    EXPECT_EQ(stream.data.get(), file.get());
    EXPECT_EQ(stream.start, text.find("hello"));
    EXPECT_EQ(stream.end, stream.start + 5);

    auto copied = parse_indirect_object(*file, 9, nullptr, kNoResolver);
    ASSERT_TRUE(copied);
    const Stream& own = *copied->value.as_stream();
    EXPECT_NE(own.data.get(), file.get());
    // A copy holds just the data, so its offsets begin at 0.
    EXPECT_EQ(own.start, 0u);
    EXPECT_EQ(stream_text(copied->value), "hello");
}

// The data lies at 21 to 24 of the parsed text, but the buffer has eight bytes, so a stream
// pointing into it would read past its end. The parser must compare the range with the buffer's
// size and fail at the data's start.
TEST(IndirectObject, StreamOutsideTheGivenBufferIsRefused) {
    const std::string text = "1 0 obj << >> stream\nabc\nendstream";
    const SharedBytes unrelated = share_bytes(Bytes(8, 0));
    auto parsed = parse_indirect_object(span_of(text), 0, unrelated, kNoResolver);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), PdfError::syntax("stream data past the end of the file", 21));
}

}  // namespace
}  // namespace ts::cos

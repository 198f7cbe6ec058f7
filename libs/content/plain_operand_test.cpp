#include "content/plain_operand.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "content/testing/content_bytes.hpp"
#include "cos/parser.hpp"

namespace ts::content {
namespace {

using fixtures::bytes_of;

TEST(PlainOperand, ByteClassesAreTheObjectLayers) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const ByteClass expected = cos::is_pdf_whitespace(byte)  ? ByteClass::White
                                   : cos::is_pdf_delimiter(byte) ? ByteClass::Delimiter
                                                                 : ByteClass::Regular;
        EXPECT_EQ(kByteClasses[byte], expected) << b;
    }
}

// The same kind and value, reals to the bit (0.0 and -0.0 differ).
void expect_same_object(const cos::Object& got, const cos::Object& expected) {
    ASSERT_EQ(got.kind(), expected.kind());
    if (const double* real = expected.as_real()) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*got.as_real()), std::bit_cast<std::uint64_t>(*real))
            << *got.as_real() << " " << *real;
    } else {
        EXPECT_TRUE(cos::objects_equal(got, expected));
    }
}

// Reads at `pos` with `reader`; where it takes the operand, it must give
// what the object parser gives there, ending where it ends. Answers whether
// it took it.
bool expect_agrees(PlainOperandReader& reader, std::span<const std::uint8_t> bytes,
                   std::size_t pos) {
    cos::Lexer lexer{bytes, pos};
    const auto expected = cos::parse_object(lexer, 0);
    PlainOperand plain;
    const std::size_t end = reader.read(pos, plain);
    if (end == 0) return false;
    EXPECT_TRUE(expected.has_value());
    if (!expected) return true;
    EXPECT_EQ(end, lexer.pos);
    std::vector<cos::Object> objects;
    append_plain_object(objects, plain, bytes);
    expect_same_object(objects.at(0), *expected);
    return true;
}

std::string random_number(std::mt19937_64& rng) {
    std::string out;
    switch (rng() % 6) {
        case 0:
            out += '-';
            break;
        case 1:
            out += '+';
            break;
        case 2:
            out += (rng() % 2) ? "--" : "-+";
            break;
        default:
            break;
    }
    const std::size_t whole = rng() % 21;
    for (std::size_t i = 0; i < whole; ++i) out += static_cast<char>('0' + rng() % 10);
    if (rng() % 2) {
        out += '.';
        const std::size_t fraction = rng() % 24;
        for (std::size_t i = 0; i < fraction; ++i) out += static_cast<char>('0' + rng() % 10);
        if (rng() % 16 == 0) out += '.';
    }
    if (rng() % 16 == 0) out += "e5";
    return out;
}

std::string random_name(std::mt19937_64& rng) {
    static constexpr std::string_view kBytes = "aZ09._-#4F#g\x80\xff";
    std::string out = "/";
    const std::size_t size = rng() % 20;
    for (std::size_t i = 0; i < size; ++i) out += kBytes[rng() % kBytes.size()];
    return out;
}

// What may follow an operand, including the pieces of "g R".
constexpr std::string_view kFollowers[] = {
    "",
    " ",
    "\n",
    "]",
    ")",
    "/A",
    "(x)",
    "<41>",
    " 0 R",
    " 0 R ",
    " 12 R]",
    " 0 %c\n R",
    " 0R",
    " 0 Rx",
    " 00 R",
    " 1 2 R",
    " 65536 R",
    " 4294967296 R",
    std::string_view("\t\r\n\f\0"
                     "7\n\rR",
                     9),
    " 0 % c",
    "R",
    " x",
    "%c",
    " 5",
    " -5 R",
    " 5.0 R",
    " 5",
    "e5",
    ".5",
};

// Numbers in every odd form, and names with and without escapes, read
// where they start and with what may follow them.
TEST(PlainOperand, AgreesWithTheObjectParserOnGeneratedTokens) {
    std::mt19937_64 rng(20261220);
    std::size_t taken = 0;
    std::size_t tried = 0;
    for (int i = 0; i < 40000; ++i) {
        const std::string token = (i % 4 == 0) ? random_name(rng) : random_number(rng);
        if (token.empty()) continue;
        for (const std::string_view follower : kFollowers) {
            const std::string text = token + std::string(follower);
            SCOPED_TRACE(text);
            PlainOperandReader reader(bytes_of(text));
            ++tried;
            if (expect_agrees(reader, bytes_of(text), 0)) ++taken;
        }
    }
    // The plain forms are common among these, and most are taken.
    EXPECT_GT(taken, tried / 4);
}

// The plain forms are taken: the fast path is not left to the object
// parser, and what it gives is written out here.
TEST(PlainOperand, TakesThePlainForms) {
    struct Case {
        std::string_view text;
        std::string_view kind;
        double value;
        std::size_t end;
    };
    const Case cases[] = {
        {"12 ", "integer", 12, 2},
        {"-3 ", "integer", -3, 2},
        {"-0]", "integer", 0, 2},
        {"007(", "integer", 7, 3},
        {"123456789012345678 x", "integer", 123456789012345678.0, 18},
        {"4294967296 0 R", "integer", 4294967296.0, 10},
        {"-3.25 ", "real", -3.25, 5},
        {".5/", "real", 0.5, 2},
        {"5.", "real", 5, 2},
        {"-.125 ", "real", -0.125, 5},
        {"0.1 ", "real", 0.1, 3},
        {"123456789012.345 ", "real", 123456789012.345, 16},
        {"/Im1 Do", "name", 0, 4},
        {"/ x", "name", 0, 1},
        {"1 2 x", "integer", 1, 1},
        {"8 0 0 8", "integer", 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        PlainOperandReader reader(bytes_of(c.text));
        PlainOperand plain;
        EXPECT_EQ(reader.read(0, plain), c.end);
        std::vector<cos::Object> objects;
        append_plain_object(objects, plain, bytes_of(c.text));
        const cos::Object& object = objects.at(0);
        if (c.kind == "integer") {
            ASSERT_TRUE(object.as_int());
            EXPECT_EQ(static_cast<double>(*object.as_int()), c.value);
        } else if (c.kind == "real") {
            ASSERT_TRUE(object.as_real());
            EXPECT_EQ(*object.as_real(), c.value);
        } else {
            ASSERT_TRUE(object.as_name());
            EXPECT_EQ(object.as_name()->bytes, c.text.substr(1, c.end - 1));
        }
    }
    // Left to the object parser: references, escapes, signs it repairs,
    // exponents, and runs too long for the quick forms.
    for (const std::string_view text :
         {"1 0 R", "1 0 %c\n R", "-0 0 R", "/a#20b", "+5", "--5", "1e3", "1.2.3", "5-",
          "1234567890123456789", "1234567890123456.7", ".", "-", "-.", "5\x80", "(a)", "[1]"}) {
        SCOPED_TRACE(std::string(text));
        PlainOperandReader reader(bytes_of(text));
        PlainOperand plain;
        EXPECT_EQ(reader.read(0, plain), 0u);
    }
}

// Read one after another as the content parser reads them, the integer a
// reference look-ahead passed over is read again from what it kept.
TEST(PlainOperand, AgreesWhenReadInSequence) {
    std::mt19937_64 rng(7);
    constexpr std::string_view kSeparators[] = {" ", "  ", "\n", "\r\n", "\t", " % c\n "};
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        const int count = 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < count; ++k) {
            const unsigned pick = rng() % 8;
            text += pick < 5    ? std::to_string(rng() % (pick == 0 ? 5000000000ull : 20))
                    : pick == 5 ? std::string("R")
                    : pick == 6 ? random_number(rng)
                                : random_name(rng);
            text += kSeparators[rng() % std::size(kSeparators)];
        }
        SCOPED_TRACE(text);
        const auto bytes = bytes_of(text);
        PlainOperandReader reader(bytes);
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            cos::Lexer blanks{bytes, pos};
            cos::skip_whitespace(blanks);
            pos = blanks.pos;
            if (pos >= bytes.size()) break;
            expect_agrees(reader, bytes, pos);
            cos::Lexer lexer{bytes, pos};
            const auto object = cos::parse_object(lexer, 0);
            pos = object ? lexer.pos : pos + 1;
        }
    }
}

}  // namespace
}  // namespace ts::content

/*
 * Checks the reader against cos::parse_object itself: a fresh lexer at each position supplies the
 * expected object and stopping offset, so no case spells out its result. One reader serves all
 * positions of a text in increasing order, so what it keeps from a failed container is in use when
 * later positions are read. Fixed texts give deep and broken nesting, and seeded random texts mix
 * the pieces more freely.
 */
#include "content/operand_reader.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "content/testing/content_bytes.hpp"
#include "cos/parser.hpp"

namespace ts::content {
namespace {

using fixtures::bytes_of;

std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Reads at every position in increasing order, the way the content parser
// moves on after a failure, and compares with parse_object.
void expect_same_as_parse_object(const std::string& text) {
    const auto bytes = bytes_of(text);
    OperandReader reader(bytes);
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        cos::Lexer lexer{bytes, pos};
        const auto expected = cos::parse_object(lexer, 0);
        const OperandRead read = reader.read(pos);
        ASSERT_EQ(read.object.has_value(), expected.has_value()) << "at " << pos;
        // The stopping offset must agree for failed reads too, not only where an object came out.
        ASSERT_EQ(read.end, lexer.pos) << "at " << pos;
        if (expected) {
            ASSERT_TRUE(cos::objects_equal(*read.object, *expected)) << "at " << pos;
        }
    }
}

TEST(OperandReader, AgreesWithTheObjectParserOnDeepAndBrokenNesting) {
    const std::string cases[] = {
        repeat("[", 300),
        repeat("[", 300) + repeat("]", 100) + " q",
        repeat("[", 140) + repeat("]", 140),
        repeat("[1 2 3 ", 200) + " q",
        repeat("<<", 300),
        repeat("<< /A ", 200) + repeat(">>", 50) + " Tf",
        repeat("<< /A [", 150) + " % ] comment\n ] >> /B (]) ] q",
        repeat("[ (a]b) ", 150) + repeat("] ", 20) + "x",
        repeat("[<<", 100) + repeat(">>]", 30),
        repeat("<< [", 100) + " /K ) ]",
        repeat("[", 128) + "]" + repeat("]", 5),
        repeat("[", 129) + "1]" + repeat("]", 140),
        repeat("<<", 128) + ">> /A >>" + repeat(">>", 140),
        repeat("<<", 128) + " /A /B >>",
        "[ 1 0 R 2 0 obj ] [ /Name#20x <41 42> (str\\)ing) ] << /A >> << /A 1 ) /B 2 >>",
    };
    // A failed ASSERT returns only from the helper, so the remaining texts still run.
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        expect_same_as_parse_object(text);
    }
}

TEST(OperandReader, AgreesWithTheObjectParserOnRandomContent) {
    const std::string_view pieces[] = {"[",    "]", "<<", ">>", "/K", " ",   "1",  "(s",  ")",
                                       "%c\n", "q", "<4", "> ", "{",  "-.5", "\n", "0 R", "true"};
    // The fixed seed makes every run draw the same texts, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 400);
        for (int i = 0; i < length; ++i) {
            // Brackets are drawn more often so that deep nesting happens.
            const std::size_t pick = random() % 24;
            // Picks 0 to 17 index the 18 pieces, 18 to 20 give "[" and 21 to 23 give "<<". With
            // its own place in the table, each opener has 4 chances in 24.
            text += pick < 18 ? pieces[pick] : pick < 21 ? "[" : "<<";
        }
        SCOPED_TRACE(text);
        expect_same_as_parse_object(text);
    }
}

}  // namespace
}  // namespace ts::content

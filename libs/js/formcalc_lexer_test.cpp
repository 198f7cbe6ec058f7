/*
 * Checks the lexer by comparing what it returns with tables of expected results. A small printer
 * turns a token list, or the error in its place, into one line of text, so a table row can pin
 * kinds, values and line numbers in a single string. The string length limit has its own test,
 * with sources built at run time. Reading a number from plain text is tested apart from
 * tokenizing, because the two treat some input differently: 1.2.3 is an error as a token but reads
 * as 1.2 as text.
 */
#include "js/formcalc_lexer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "js/formcalc_parser.hpp"

namespace ts::js {
namespace {

using Kind = FormCalcTokenKind;

// A compact picture of the tokens: N:12 S:text W:name P:+ EOL EOS, with lines.
std::string picture(std::string_view source) {
    auto tokens = tokenize_formcalc(source);
    if (!tokens) return "error: " + tokens.error();
    std::string out;
    for (const FormCalcToken& t : *tokens) {
        if (!out.empty()) out += ' ';
        switch (t.kind) {
            case Kind::Number:
                // The number is printed from its value and not its spelling, so 5. shows as N:5,
                // and 1e400, too large for a double, as N:inf.
                out += "N:" + shortest_plain_decimal(t.number);
                break;
            case Kind::String:
                out += "S:" + t.text;
                break;
            case Kind::Name:
                out += "W:" + t.text;
                break;
            case Kind::Punct:
                out += "P:" + t.text;
                break;
            case Kind::EndOfLine:
                out += "EOL";
                break;
            case Kind::EndOfScript:
                out += "EOS";
                break;
        }
        // An end of line carries the number of the line after the break: x, a line break and y
        // give EOL@2 for the first end of line.
        out += "@" + std::to_string(t.line);
    }
    return out;
}

TEST(FormCalcLexer, TokensAndLines) {
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"", "EOL@1 EOS@1"},
        {"  \t\r ; only a comment", "EOL@1 EOS@1"},
        {"x = 1 ; note", "W:x@1 P:=@1 N:1@1 EOL@1 EOS@1"},
        {"x = 1 // note\ny", "W:x@1 P:=@1 N:1@1 EOL@2 W:y@2 EOL@2 EOS@2"},
        {"a / b", "W:a@1 P:/@1 W:b@1 EOL@1 EOS@1"},
        {"\"say \"\"hi\"\" \\n\"", "S:say \"hi\" \\n@1 EOL@1 EOS@1"},
        {"\"two\nlines\" x", "S:two\nlines@2 W:x@2 EOL@2 EOS@2"},
        {".5 5. 1e5 1e", "N:0.5@1 N:5@1 N:100000@1 N:1@1 W:e@1 EOL@1 EOS@1"},
        {"1e+2x 1..2", "N:100@1 W:x@1 N:1@1 P:..@1 N:2@1 EOL@1 EOS@1"},
        {"1e400", "N:inf@1 EOL@1 EOS@1"},
        {"12abc", "N:12@1 W:abc@1 EOL@1 EOS@1"},
        {"x.5", "W:x@1 N:0.5@1 EOL@1 EOS@1"},
        {"a + (b\nc)\nd", "W:a@1 P:+@1 P:(@1 W:b@1 W:c@2 P:)@2 EOL@3 W:d@3 EOL@3 EOS@3"},
        {"!x <> y <= z", "W:!@1 W:x@1 P:<>@1 W:y@1 P:<=@1 W:z@1 EOL@1 EOS@1"},
        {"$form $record _a$b", "W:$form@1 W:$record@1 W:_a$b@1 EOL@1 EOS@1"},
        {"été x²", "W:été@1 W:x²@1 EOL@1 EOS@1"},
        {"\"unclosed\nstring", "error: line 2: unterminated string"},
        {"1.2.3", "error: line 1: bad number 1.2.3"},
        {"\n#", "error: line 2: unexpected character '#'"},
        {"a\fb", "error: line 1: unexpected character '\\u{c}'"},
        {"a\xC2\xA0", "error: line 1: unexpected character '\\u{a0}'"},
        {"²", "error: line 1: unexpected character '²'"},
        {"'", "error: line 1: unexpected character '\\''"},
    };
    for (const auto& c : cases) EXPECT_EQ(picture(c.source), c.expected) << c.source;
    // A plain C string would end at the zero byte, so this source is passed with its length of 2.
    EXPECT_EQ(picture(std::string_view("a\0", 2)), "error: line 1: unexpected character '\\0'");
    EXPECT_EQ(picture("a\\"), "error: line 1: unexpected character '\\\\'");
}

TEST(FormCalcLexer, StringsMayHoldOneMebibyte) {
    const std::string exact = "\"" + std::string(kMaxFormCalcString, 'x') + "\"";
    auto tokens = tokenize_formcalc(exact);
    ASSERT_TRUE(tokens);
    EXPECT_EQ((*tokens)[0].text.size(), kMaxFormCalcString);
    const std::string over = "\"" + std::string(kMaxFormCalcString + 1, 'x') + "\"";
    EXPECT_EQ(tokenize_formcalc(over).error(), "line 1: a string is too long");
    // The 2,097,152 quotes between the outer pair collapse to 1,048,576 characters, exactly the
    // limit, so the limit applies to the decoded text and not to the length of the source.
    const std::string quotes = "\"" + std::string(2 * kMaxFormCalcString, '"') + "\"";
    EXPECT_TRUE(tokenize_formcalc(quotes)) << "doubled quotes count once";
}

TEST(NumericText, BeginsWithANumber) {
    const struct {
        const char* text;
        // Empty means that no number was found, which stays distinct from a value of 0.
        std::optional<double> value;
    } cases[] = {
        {"12", 12},
        {" -.5 ", -0.5},
        {"12abc", 12},
        {"1.2.3", 1.2},
        {"+5", 5},
        {"1e3x", 1000},
        {"1e", 1},
        {"5e+", 5},
        {"007", 7},
        {"abc", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"\xE2\x80\x83"
         "3",
         3},
    };
    // The last row splits its literal because a 3 directly after \x83 would be read as part of the
    // hex escape. The three bytes before it are the space U+2003, which has to be skipped like an
    // ASCII one.
    for (const auto& c : cases) {
        EXPECT_EQ(numeric_text_value(c.text), c.value) << "'" << c.text << "'";
        EXPECT_EQ(is_numeric_text(c.text), c.value.has_value()) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace ts::js

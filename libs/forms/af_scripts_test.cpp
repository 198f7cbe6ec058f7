/*
 * Checks the recognition and writing of AF calls, together with the literal parser and quoting
 * functions they rest on. Tables pair a script with the exact structure expected, or with an empty
 * optional where it must not be recognised. Writers are compared with literal script text, and
 * format calls are also parsed again to show that nothing is lost. Argument limits are covered by
 * rows just inside and just outside them.
 */
#include "forms/af_scripts.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "forms/js_literal.hpp"

namespace ts::forms {
namespace {

// Takes every member explicitly, so a row spells out what the parser must fill in when arguments
// are missing.
FieldFormat number(std::uint8_t d, std::uint8_t sep, std::uint8_t neg, std::string currency,
                   bool before) {
    return {FieldFormat::Number{d, sep, neg, std::move(currency), before}};
}

TEST(ParseAfAction, RecognisesFormatCalls) {
    struct Case {
        std::string script;
        std::optional<FieldFormat> format;
    };
    // The rows with 300, -1 and 2.9 show clamping to 0..255 and dropping of the fraction. A name
    // counts only when no letter or underscore precedes it and the bracket follows directly; a
    // point or a dash before it is accepted. In the row with "_AFNumber_Format(1)" the later,
    // well-formed call does not rescue the script.
    const Case cases[] = {
        {"AFNumber_Format(2, 0, 0, 0, '\xE2\x82\xAC', false);",
         number(2, 0, 0, "\xE2\x82\xAC", false)},
        {"AFNumber_Format(2,0,0,0,'$')", number(2, 0, 0, "$", true)},
        {"AFNumber_Format(300, -1, 0)", number(255, 0, 0, "", true)},
        {"AFNumber_Format(2, 0, 0, 0, 5, 1)", number(2, 0, 0, "5", true)},
        {"AFNumber_Format(2.9, \"1\", true, 0, true, 0)", number(2, 1, 1, "", false)},
        {"x.AFNumber_Format(2)", number(2, 0, 0, "", true)},
        {"myAFNumber_Format(2)", std::nullopt},
        {"AFNumber_Format (2)", std::nullopt},
        {"AFNumber_Format(decimals)", std::nullopt},
        {"AFNumber_Keystroke(2, 0, 0, 0, '', true)", std::nullopt},
        {"AFPercent_Format(1, 4)", FieldFormat{FieldFormat::Percent{1, 4}}},
        {"AFDate_FormatEx('dd.mm.yyyy')", FieldFormat{FieldFormat::Date{"dd.mm.yyyy"}}},
        {"AFDate_FormatEx()", std::nullopt},
        {"AFDate_FormatEx(true)", std::nullopt},
        {"AFDate_Format(2)", FieldFormat{FieldFormat::Date{"mm/dd/yy"}}},
        {"AFDate_Format(13)", FieldFormat{FieldFormat::Date{"m/d/yy HH:MM"}}},
        {"AFDate_Format(14)", std::nullopt},
        {"AFDate_Format()", FieldFormat{FieldFormat::Date{"m/d"}}},
        {"AFTime_FormatEx(\"HH:MM\")", FieldFormat{FieldFormat::Time{"HH:MM"}}},
        {"AFTime_Format(3)", FieldFormat{FieldFormat::Time{"h:MM:ss tt"}}},
        {"AFTime_Format(4)", std::nullopt},
        {"AFSpecial_Format(7)", FieldFormat{FieldFormat::Special{3}}},
        {"AFSpecial_Format('1')", FieldFormat{FieldFormat::Special{1}}},
        {"AFSpecial_KeystrokeEx('OOO-99')", FieldFormat{FieldFormat::Mask{"OOO-99"}}},
        {"AFSpecial_Keystroke(1)", std::nullopt},
        // The first name in the fixed order decides, wherever it stands.
        {"AFPercent_Format(1, 0); AFNumber_Format(3)", number(3, 0, 0, "", true)},
        {"_AFNumber_Format(1); AFNumber_Format(2)", std::nullopt},
        {"\xC3\xA9"
         "AFNumber_Format(1)",
         std::nullopt},  // a letter before the name
        {"\xE2\x80\x94"
         "AFNumber_Format(1)",
         number(1, 0, 0, "", true)},  // a dash
        {"", std::nullopt},
    };
    // Printing the script identifies the failing row.
    for (const Case& c : cases) EXPECT_EQ(parse_af_action(c.script), c.format) << c.script;
}

TEST(ParseJsLiteral, ReadsLiteralsAndRefusesTheRest) {
    struct Case {
        std::string args;  // after the opening bracket
        std::optional<std::vector<JsLiteral>> literals;
    };
    using L = JsLiteral;
    using V = std::vector<JsLiteral>;
    // A trailing comma is accepted, while null, hex numbers and two values without a comma are
    // refused. The surrogate pair d83d and de00 joins into one four-byte character. An unpaired
    // d83d becomes the replacement character EF BF BD, and the six spaces after it are kept.
    const Case cases[] = {
        {")", V{}},
        {"1, 'a', true, false,)", V{L{1.0}, L{"a"}, L{true}, L{false}}},
        {"new Array (1, 2))", V{L{V{L{1.0}, L{2.0}}}}},
        {"[[], [1]])", V{L{V{L{V{}}, L{V{L{1.0}}}}}}},
        {"-1.5e2, +.5)", V{L{-150.0}, L{0.5}}},
        {"'a\\n\\t\\'\\b\\\\')", V{L{"a\n\t'b\\"}}},
        {"\"\\u00e9\\ud83d\\ude00\")", V{L{"\xC3\xA9\xF0\x9F\x98\x80"}}},
        {"'\\ud83d      ')", V{L{"\xEF\xBF\xBD      "}}},
        {"'\\ud83d')", std::nullopt},  // a high surrogate needs six characters after it
        {"'\\u12')", std::nullopt},
        {"'open)", std::nullopt},
        {"null)", std::nullopt},
        {"0x10)", std::nullopt},
        {"1 2)", std::nullopt},
        {"1", std::nullopt},
        {"--)", std::nullopt},
    };
    for (const Case& c : cases) {
        // Each row gets a new cursor at the start of its text, because parsing moves the cursor
        // along.
        JsCursor cursor{c.args, 0, 0};
        // The closing bracket is passed in, since the text starts after the opening one and the
        // parser must know where the list ends.
        EXPECT_EQ(parse_js_literal(cursor, ')'), c.literals) << c.args;
    }
}

TEST(ParseJsLiteral, NestsArraysSixtyFourDeep) {
    // A depth of 2 gives "AFNumber_Format([[]])", so the brackets balance and only the depth can
    // cause a refusal.
    auto nested = [](int depth) {
        return "AFNumber_Format(" + std::string(depth, '[') + std::string(depth, ']') + ")";
    };
    // 64 levels are the last accepted depth and 65 the first refused, which fixes the limit from
    // both sides.
    EXPECT_TRUE(find_script_call(nested(64), "AFNumber_Format"));
    EXPECT_FALSE(find_script_call(nested(65), "AFNumber_Format"));
    // A hostile depth ends at once, without deep recursion.
    EXPECT_FALSE(find_script_call(nested(100000), "AFNumber_Format"));
}

TEST(JsLiteralConversions, NumbersAndTexts) {
    EXPECT_EQ(js_literal_text(JsLiteral{3.0}), "3");
    EXPECT_EQ(js_literal_text(JsLiteral{0.5}), "0.5");
    // A large integral number is written out in full, since a text with an exponent would not
    // match a field name written in digits.
    EXPECT_EQ(js_literal_text(JsLiteral{1e21}), "1000000000000000000000");
    EXPECT_EQ(js_literal_text(JsLiteral{true}), std::nullopt);
    // Spaces around a number inside a string are ignored, so a quoted bound like ' 5 ' still
    // works.
    EXPECT_EQ(js_literal_number(JsLiteral{" 2.5 "}), 2.5);
    EXPECT_TRUE(std::isinf(*js_literal_number(JsLiteral{"-Infinity"})));
    // NaN compares unequal even to itself, so it has to be tested with std::isnan.
    EXPECT_TRUE(std::isnan(*js_literal_number(JsLiteral{"NaN"})));
    EXPECT_EQ(js_literal_number(JsLiteral{"abc"}), std::nullopt);
    EXPECT_EQ(js_literal_number(JsLiteral{false}), 0.0);
}

TEST(ParseRangeValidate, ReadsTheBounds) {
    struct Case {
        std::string script;
        std::optional<RangeValidation> range;
    };
    // A bound that does not convert, such as 'abc' or an array, leaves its side open without
    // spoiling the other. A flag of 1 counts as true. The argument x is not a literal, so the
    // whole call is refused, whereas a call with too few arguments yields an empty range.
    const Case cases[] = {
        {"AFRange_Validate(true, 0, false, 0);", RangeValidation{0.0, std::nullopt}},
        {"AFRange_Validate(true, 'abc', true, 10)", RangeValidation{std::nullopt, 10.0}},
        {"AFRange_Validate(true, ' 5 ', 1, [1])", RangeValidation{5.0, std::nullopt}},
        {"AFRange_Validate(true)", RangeValidation{}},
        {"AFRange_Validate(false, 1, true)", RangeValidation{}},
        {"AFRange_Validate(x)", std::nullopt},
        {"event.rc = true;", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_range_validate(c.script), c.range) << c.script;
}

TEST(ParseCalculateAction, ReadsSimpleAndSimplified) {
    using C = FieldCalculation;
    struct Case {
        std::string script;
        std::optional<FieldCalculation> calculation;
    };
    // The string list is split and trimmed, but "x " from an array keeps its space. In the same
    // row true and the nested array have no text and vanish, while 2 becomes "2". Markers in the
    // wrong order refuse the script even though a usable AFSimple_Calculate follows; a lone BVCALC
    // does not stop that call from being read.
    const Case cases[] = {
        {"AFSimple_Calculate('SUM', 'a, b,,c ')", C{C::Simple{CalcOp::Sum, {"a", "b", "c"}}}},
        {"AFSimple_Calculate(\"PRD\", new Array(\"x \", 2, true, [\"y\"]))",
         C{C::Simple{CalcOp::Product, {"x ", "2"}}}},
        {"AFSimple_Calculate('MAX', [])", C{C::Simple{CalcOp::Maximum, {}}}},
        {"AFSimple_Calculate('sum', 'a')", std::nullopt},
        {"AFSimple_Calculate('AVG')", std::nullopt},
        {"AFSimple_Calculate('MIN', 5)", std::nullopt},
        {"/** BVCALC  Price * Quantity EVCALC **/ event.value = 1;",
         C{C::Simplified{"Price * Quantity"}}},
        {"BVCALCEVCALC", C{C::Simplified{""}}},
        {"EVCALC BVCALC AFSimple_Calculate('SUM', 'a')", std::nullopt},
        {"BVCALC AFSimple_Calculate('SUM', 'a')", C{C::Simple{CalcOp::Sum, {"a"}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_calculate_action(c.script), c.calculation) << c.script;
    }
}

TEST(FormatActionScript, WritesBothScriptsAndReadsBack) {
    const FieldFormat euro = number(2, 0, 0, "\xE2\x82\xAC", true);
    const auto scripts = format_action_script(euro);
    // An assertion that stops the test is needed here because the lines below dereference the
    // optional.
    ASSERT_TRUE(scripts);
    // The euro sign is written as an escape, so the script stays ASCII; reading it back must
    // restore the UTF-8 bytes.
    EXPECT_EQ(scripts->first, "AFNumber_Format(2, 0, 0, 0, \"\\u20AC\", true);");
    EXPECT_EQ(scripts->second, "AFNumber_Keystroke(2, 0, 0, 0, \"\\u20AC\", true);");
    EXPECT_EQ(parse_af_action(scripts->first), euro);

    // The date format contains a quote mark, so the round trip also covers escaping and its
    // reversal.
    const FieldFormat formats[] = {
        FieldFormat{FieldFormat::Percent{3, 2}},
        FieldFormat{FieldFormat::Date{"d\"m"}},
        FieldFormat{FieldFormat::Time{"HH:MM"}},
        FieldFormat{FieldFormat::Special{2}},
        number(0, 4, 3, "", false),
    };
    for (const FieldFormat& format : formats) {
        // Only the first script is read back, since parse_af_action does not recognise the
        // keystroke calls of these formats.
        EXPECT_EQ(parse_af_action(format_action_script(format)->first), format);
    }
    const auto mask = format_action_script(FieldFormat{FieldFormat::Mask{"99-A"}});
    EXPECT_EQ(mask->first, "");
    EXPECT_EQ(mask->second, "AFSpecial_KeystrokeEx(\"99-A\");");
    // A mask has to be read from the second script, its first being empty.
    EXPECT_EQ(parse_af_action(mask->second), (FieldFormat{FieldFormat::Mask{"99-A"}}));
    EXPECT_FALSE(format_action_script(FieldFormat{}));
    EXPECT_EQ(format_action_script(FieldFormat{FieldFormat::Percent{1, 0}})->second,
              "AFPercent_Keystroke(1, 0);");
}

TEST(FieldFormatEquality, ComparesEveryMember) {
    EXPECT_NE(number(2, 0, 0, "$", true), number(2, 0, 0, "$", false));
    EXPECT_NE(number(2, 0, 0, "$", true), number(2, 0, 0, "\xE2\x82\xAC", true));
    // Both hold the same text "m", so only the kind of format tells them apart.
    EXPECT_NE((FieldFormat{FieldFormat::Date{"m"}}), (FieldFormat{FieldFormat::Time{"m"}}));
    EXPECT_EQ(number(2, 1, 0, "$", true), number(2, 1, 0, "$", true));
}

TEST(QuoteJsString, EscapesWhatScriptsNeed) {
    EXPECT_EQ(quote_js_string("\t\xC3\xA9"), "\"\\t\\u00E9\"");
    // The apostrophe stays as it is because the result stands in double quotes; the double quote
    // and the backslash need escapes.
    EXPECT_EQ(quote_js_string("a\"b\\c'\n\r"), "\"a\\\"b\\\\c'\\n\\r\"");
    // U+1F600 lies above 16 bits and needs two escapes. Less 0x10000 it is 0xF600, whose upper
    // bits 0x3D give D83D and whose lower ten bits 0x200 give DE00. The control character 01 has
    // no short form and is written with four hex digits.
    EXPECT_EQ(quote_js_string("\xF0\x9F\x98\x80\x01"), "\"\\uD83D\\uDE00\\u0001\"");
}

TEST(ValidateAndCalculateScripts, WriteTheAfCalls) {
    // The missing upper bound shows as false with a 0 behind it, so the call still has four
    // arguments.
    EXPECT_EQ(range_validate_script(RangeValidation{0.5, std::nullopt}),
              "AFRange_Validate(true, 0.5, false, 0);");
    // Bounds are written without an exponent, and -3.0 without a decimal point.
    EXPECT_EQ(range_validate_script(RangeValidation{-3.0, 1e21}),
              "AFRange_Validate(true, -3, true, 1000000000000000000000);");
    EXPECT_FALSE(range_validate_script(std::nullopt));
    // A quote mark inside a field name must be escaped, or it would end the string early in the
    // script.
    EXPECT_EQ(calculate_action_script(
                  FieldCalculation{FieldCalculation::Simple{CalcOp::Average, {"a", "b\"c"}}}),
              "AFSimple_Calculate(\"AVG\", new Array(\"a\", \"b\\\"c\"));");
    EXPECT_EQ(calculate_action_script(FieldCalculation{FieldCalculation::Simplified{"a+1"}}),
              "/** BVCALC a+1 EVCALC **/ event.value = "
              "AFMakeNumber(this.getField(\"a\").value)+1;");
    // A default calculation holds neither notation, so there is no script to write.
    EXPECT_FALSE(calculate_action_script(FieldCalculation{}));
}

TEST(SimplifiedNotationScript, TurnsNamesIntoFieldValues) {
    EXPECT_EQ(simplified_notation_script("Price * Quantity"),
              "AFMakeNumber(this.getField(\"Price\").value) * "
              "AFMakeNumber(this.getField(\"Quantity\").value)");
    // Brackets, the number 2.5 and the spacing pass through unchanged. The escaped space keeps "b
    // c" together as one field instead of two.
    EXPECT_EQ(simplified_notation_script("(a1 + 2.5)/b\\ c"),
              "(AFMakeNumber(this.getField(\"a1\").value) + 2.5)/"
              "AFMakeNumber(this.getField(\"b c\").value)");
    EXPECT_EQ(simplified_notation_script(""), "");
}

}  // namespace
}  // namespace ts::forms

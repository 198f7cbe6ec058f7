/*
 * Checks number reading, display formatting, storage text and mask fitting, mostly as tables of
 * inputs with exact results. Doubles are compared exactly, so a reading must land on the same
 * value as the literal in the row. Formatting very large values is checked by length and leading
 * digits instead of the full text.
 */
#include "forms/af_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ts::forms {
namespace {

TEST(ParseAfNumber, ReadsTypedNumbers) {
    struct Case {
        std::string text;
        std::optional<double> expected;
    };
    // Rows such as "1,5" and "1,234" show that the digits after a lone comma decide its meaning.
    // The literal with the pound sign is split in two because a hex escape takes in all hex digits
    // that follow, so the 3 of "3.5" would join it.
    const Case cases[] = {
        {"$1,234.56", 1234.56},
        {"(1,234.56)", -1234.56},
        {"(-5)", 5},
        {"((5", 5},
        {"1.234,5", 1234.5},
        {"1,5", 1.5},
        {"1,234", 1234},
        {"1,234,567", 1234567},
        {"1'234", 1234},
        {"5%", 5},
        {"1 234,56", 1234.56},
        {"\xE2\x82\xAC 12", 12},
        {"\xC2\xA3"
         "3.5",
         3.5},
        {"1.234", 1.234},
        {"-7e2", -700},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"1e999", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"", std::nullopt},
        {" $ ", std::nullopt},
        {"()", std::nullopt},
        {"\xFF", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_af_number(c.text), c.expected) << c.text;
}

TEST(FormatAfNumber, RoundsAndGroups) {
    struct Case {
        double value;
        std::uint8_t decimals;
        std::uint8_t style;
        std::string expected;
    };
    // Rounding comes before grouping: 999.999 becomes 1000.00, which then needs a separator. Style
    // 9 falls back to style 0, and the sign of -1234.5 is left out of the result.
    const Case cases[] = {
        {1234.5, 2, 0, "1,234.50"},  {1234.5, 2, 1, "1234.50"},  {1234.5, 2, 2, "1.234,50"},
        {1234.5, 2, 3, "1234,50"},   {1234.5, 2, 4, "1'234.50"}, {1234.5, 2, 9, "1,234.50"},
        {-1234.5, 2, 0, "1,234.50"}, {0.125, 2, 0, "0.13"},      {2.5, 0, 0, "3"},
        {999.999, 2, 0, "1,000.00"}, {123, 0, 0, "123"},         {1234567, 0, 2, "1.234.567"},
        {0, 3, 0, "0.000"},
    };
    for (const Case& c : cases) {
        // The std::uint8_t values are cast because a stream would print them as characters.
        EXPECT_EQ(format_af_number(c.value, c.decimals, c.style), c.expected)
            << c.value << " " << int(c.decimals) << " " << int(c.style);
    }
}

TEST(FormatAfNumber, HugeValuesWithManyDecimalsStayNumbers) {
    // The rounding step would overflow to infinity here.
    const std::string text = format_af_number(1e300, 255, 1);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_EQ(text.substr(0, 4), "1000");
    // 1e300 has 301 integer digits, followed by the point and 255 decimals. Style 1 adds no
    // grouping marks to the count.
    EXPECT_EQ(text.size(), 301u + 1 + 255);
    EXPECT_EQ(format_af_number(std::numeric_limits<double>::max(), 2, 1).find("inf"),
              std::string::npos);
}

TEST(CanonicalNumberText, IntegersPlainOthersShortest) {
    EXPECT_EQ(canonical_number_text(1234), "1234");
    EXPECT_EQ(canonical_number_text(-0.0), "0");
    EXPECT_EQ(canonical_number_text(-42), "-42");
    EXPECT_EQ(canonical_number_text(0.1), "0.1");
    EXPECT_EQ(canonical_number_text(2.5), "2.5");
    // One below the 10^15 limit, this value still takes the integer path; 1e21 below goes through
    // shortest_decimal and must come out without an exponent.
    EXPECT_EQ(canonical_number_text(999999999999999), "999999999999999");
    EXPECT_EQ(canonical_number_text(1e21), "1000000000000000000000");
}

TEST(ApplyFormatMask, FitsTypedTextIntoMasks) {
    struct Case {
        std::string mask;
        std::string text;
        std::optional<std::string> expected;
    };
    // Punctuation in the text may match the mask, differ from it or be missing, but each
    // placeholder needs its own character. Accented letters satisfy A, and their UTF-8 bytes are
    // copied unchanged. An empty mask accepts only text with no letter or digit in it.
    const Case cases[] = {
        {"(999) 999-9999", "(555) 123-4567", "(555) 123-4567"},
        {"(999) 999-9999", "5551234567", "(555) 123-4567"},
        {"99999", "1234", std::nullopt},
        {"99999", "123456", std::nullopt},
        {"99999", "12345 -", "12345"},
        {"99999-9999", "12345 6789", "12345-6789"},
        {"999-99-9999", "12a-45-6789", std::nullopt},
        {"AAA", "ab1", std::nullopt},
        {"AAA", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"9", "\xD9\xA3", std::nullopt},  // an Arabic-Indic digit is not ASCII
        {"X", "\xD9\xA3", "\xD9\xA3"},
        {"X-O", "a-1", "a-1"},
        {"X", "!", std::nullopt},
        {"XX", "a b", "ab"},
        {"#9", "7", "#7"},
        {"", "", ""},
        {"", "x", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(apply_format_mask(c.mask, c.text), c.expected) << c.mask << " / " << c.text;
    }
}

}  // namespace
}  // namespace ts::forms

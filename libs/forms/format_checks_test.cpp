/*
 * Table-driven tests of the functions that turn a field's format and range into shown text, stored
 * text or a refusal. Each test lists rows of input and expected result and runs them in one loop.
 * They cover both directions: a stored value that does not read is shown as it is, while such text
 * typed as an entry is refused. The rows share no state, so their order does not matter.
 */
#include "forms/format_checks.hpp"

#include <gtest/gtest.h>

namespace ts::forms {
namespace {

// As the rows show, sep 0 groups digits with commas and 2 with dots, neg 2 and 3 put a negative
// amount in parentheses while 0 keeps the minus sign, and before decides on which side the
// currency goes.
FieldFormat number_format(std::uint8_t d, std::uint8_t sep, std::uint8_t neg, std::string currency,
                          bool before) {
    return {FieldFormat::Number{d, sep, neg, std::move(currency), before}};
}

TEST(ApplyFieldFormat, ShowsStoredValues) {
    struct Case {
        FieldFormat format;
        std::string value;
        std::string expected;
    };
    // Some rows must come back untouched: abc under a number format, the impossible date
    // 2/30/2024, and eleven digits where Special 2 takes ten. Percent multiplies by 100, so 0.256
    // with one decimal shows as 25.6%.
    const Case cases[] = {
        {{}, "as is", "as is"},
        {number_format(2, 0, 2, "$", true), "-1234.5", "($1,234.50)"},
        {number_format(2, 0, 3, "", true), "-1", "(1.00)"},
        {number_format(2, 0, 0, "\xE2\x82\xAC", false), "-5", "-5.00\xE2\x82\xAC"},
        {number_format(0, 2, 1, "", true), "1234567", "1.234.567"},
        {number_format(2, 0, 0, "", true), "abc", "abc"},
        {number_format(2, 0, 0, "", true), "", ""},
        {{FieldFormat::Percent{1, 0}}, "0.256", "25.6%"},
        {{FieldFormat::Percent{1, 0}}, "-0.5", "-50.0%"},
        {{FieldFormat::Percent{1, 0}}, "x", "x"},
        {{FieldFormat::Date{"mmm d, yyyy"}}, "1/5/2024", "Jan 5, 2024"},
        {{FieldFormat::Date{"mm/dd/yyyy"}}, "2/30/2024", "2/30/2024"},
        {{FieldFormat::Time{"h:MM tt"}}, "19:05", "7:05 pm"},
        {{FieldFormat::Special{2}}, "5551234567", "(555) 123-4567"},
        {{FieldFormat::Special{2}}, "55512345678", "55512345678"},
        {{FieldFormat::Special{9}}, "123456789", "123-45-6789"},
        {{FieldFormat::Special{0}}, "12345", "12345"},
        {{FieldFormat::Mask{"AA-99"}}, "ab12", "ab-12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apply_field_format(c.format, c.value), c.expected) << c.value;
}

TEST(CheckFieldFormat, StoresOrRefusesEntries) {
    const std::string number_message =
        "The value entered does not match the format of the field [ Form.Total ]";
    struct Case {
        FieldFormat format;
        std::string text;
        std::expected<std::string, std::string> expected;
    };
    // Without a format even blanks are kept, but under a number format an entry of blanks alone is
    // stored as empty. Grouping and needless decimals are dropped, so 1,234.00 is stored as 1234.
    const Case cases[] = {
        {{}, "  kept  ", "  kept  "},
        {{}, "", ""},
        {number_format(2, 0, 0, "", true), "1,234.00", "1234"},
        {number_format(2, 0, 0, "", true), "0.1", "0.1"},
        {number_format(2, 0, 0, "", true), "   ", ""},
        {number_format(2, 0, 0, "", true), "ten", std::unexpected(number_message)},
        {{FieldFormat::Percent{0, 0}}, "50%", "50"},
        {{FieldFormat::Special{2}}, " 55512345678 ", std::unexpected(number_message)},
        {{FieldFormat::Special{2}}, " 5551234567 ", "5551234567"},
        {{FieldFormat::Mask{"99"}}, "1a", std::unexpected(number_message)},
        {{FieldFormat::Date{"mm/dd/yyyy"}},
         "2/30/2024",
         std::unexpected("Invalid date/time: please ensure that the date/time exists. Field [ "
                         "Form.Total ] should match format mm/dd/yyyy")},
        {{FieldFormat::Date{"mm/dd/yyyy"}}, " 1/5/2024 ", "1/5/2024"},
        {{FieldFormat::Time{"HH:MM"}}, "", ""},
    };
    for (const Case& c : cases) {
        const auto result = check_field_format(c.format, "Form.Total", c.text);
        if (c.expected) {
            // ASSERT rather than EXPECT, as reading the value of a refused result is undefined; a
            // failure leaves the test and skips the remaining rows.
            ASSERT_TRUE(result.has_value()) << c.text;
            EXPECT_EQ(*result, *c.expected);
        } else {
            ASSERT_FALSE(result.has_value()) << c.text;
            EXPECT_EQ(result.error(), FormError::invalid(c.expected.error()));
        }
    }
}

TEST(CheckRange, GivesTheThreeMessages) {
    const RangeValidation from_zero{0.0, std::nullopt};
    const RangeValidation zero_to_hundred{0.0, 100.0};
    const RangeValidation up_to{std::nullopt, 2.5};
    struct Case {
        std::optional<RangeValidation> range;
        std::string text;
        std::optional<std::string> expected;
    };
    // Bounds are inclusive, so 0 and 100 pass. With two bounds the message names both, whichever
    // is broken, as for 150 and -3. Text that is not a number passes.
    const Case cases[] = {
        {from_zero, "-1", "Invalid value: must be greater than or equal to 0."},
        {from_zero, "0", std::nullopt},
        {zero_to_hundred, "150",
         "Invalid value: must be greater than or equal to 0 and less than or equal to 100."},
        {zero_to_hundred, "-3",
         "Invalid value: must be greater than or equal to 0 and less than or equal to 100."},
        {zero_to_hundred, "100", std::nullopt},
        {up_to, "3", "Invalid value: must be less than or equal to 2.5."},
        {up_to, "-1000", std::nullopt},
        {from_zero, "not a number", std::nullopt},
        {from_zero, "  ", std::nullopt},
        {std::nullopt, "-1", std::nullopt},
        {RangeValidation{}, "-1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(check_range(c.range, c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace ts::forms

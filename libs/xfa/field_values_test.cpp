/*
 * Checks the value rules with tables of inputs and expected results: when a check box is on, what
 * a choice list stores and how paragraphs become lines. The choice helper builds the fields that
 * the choice list table shares.
 */
#include "xfa/field_values.hpp"

#include <gtest/gtest.h>

namespace ts::xfa {
namespace {

// The rows cover trimming of the value but not of the on-value, the off words in mixed case, and
// blank values, which stay off even beside a blank on-value.
TEST(CheckboxValueIsOn, ComparesWithTheOnValueFirst) {
    const struct {
        std::string_view value;
        std::string_view on_value;
        bool on;
    } cases[] = {
        {"1", "1", true},   {" 1 ", "1", true},  {"1", " 1", false}, {"Off", "", false},
        {"OFF", "", false}, {"no", "", false},   {"0", "", false},   {"false", "", false},
        {"yes", "", true},  {"yes", "1", false}, {"", "", false},    {"  ", "", false},
        {"on", " ", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkbox_value_is_on(c.value, c.on_value), c.on)
            << "'" << c.value << "' '" << c.on_value << "'";
    }
}

XfaField choice(bool multi, std::vector<std::string> shown, std::vector<std::string> saved) {
    XfaField field;
    field.ui_kind = XfaUiKind::ChoiceList;
    field.multi_select = multi;
    field.display_items = std::move(shown);
    field.save_items = std::move(saved);
    return field;
}

TEST(ChoiceValuesToSave, MapsShownTextsToSaveTexts) {
    // A field left at its defaults is not a choice list, so its text comes back with blanks and
    // empty lines untouched.
    XfaField text_field;
    EXPECT_EQ(choice_values_to_save(text_field, " a\n\nb "), " a\n\nb ");
    const XfaField single = choice(false, {"Red", "Green"}, {"r", "g"});
    const XfaField multi = choice(true, {"Red", "Green", "Blue"}, {"r", "g", "b"});
    const XfaField plain = choice(true, {"A", "B"}, {});
    const struct {
        // The rows refer to the fields declared above, which therefore have to outlive the table.
        const XfaField& field;
        std::string_view value;
        std::string_view saved;
    } cases[] = {
        {single, "Green", "g"},
        {single, "g", "g"},
        {single, "Blue", "Blue"},
        {single, "\n  Red \r\nGreen", "r"},
        {single, "", ""},
        {multi, "Red\n\nRed\r\nGreen\n", "r\ng"},
        {multi, "Red\nGreen\nBlue\nPink\nGrey", "r\ng\nb"},
        {plain, " B \n\nA\nB\nC", "B\nA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choice_values_to_save(c.field, c.value), c.saved) << c.value;
}

TEST(PlainTextOfParagraphs, JoinsParagraphsByLines) {
    RichRun a;
    a.text = "A";
    RichRun b;
    b.text = "B";
    RichRun embedded;
    // A run that embeds a field carries no text of its own and adds nothing to the line.
    embedded.embed = "field";
    EXPECT_EQ(plain_text_of_paragraphs({{{a}}, {{b, a}}}), "A\nBA");
    EXPECT_EQ(plain_text_of_paragraphs({{{embedded}}}), "");
    // An empty paragraph still takes its line feed, so it shows as a blank line between A and B.
    EXPECT_EQ(plain_text_of_paragraphs({{{a}}, {}, {{b}}}), "A\n\nB");
    EXPECT_EQ(plain_text_of_paragraphs({}), "");
}

}  // namespace
}  // namespace ts::xfa

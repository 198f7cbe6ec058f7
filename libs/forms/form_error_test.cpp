/*
 * Pins down the exact wording of the form errors and the debug text of field values, so any change
 * of wording has to be made here too.
 */
#include "forms/form_error.hpp"

#include <gtest/gtest.h>

#include "forms/field_value.hpp"

namespace ts::forms {
namespace {

TEST(FormError, MessagesAreTheUsersTexts) {
    EXPECT_EQ(FormError::no_form_fields().message(), "the document has no form fields");
    EXPECT_EQ(FormError::no_such_field("a.b").message(), "there is no field named a.b");
    EXPECT_EQ(FormError::read_only("name").message(), "name is read-only");
    EXPECT_EQ(
        FormError::invalid("The value entered does not match the format of the field").message(),
        "The value entered does not match the format of the field");
    // A PDF error adds no words of its own around the inner message.
    EXPECT_EQ(FormError::pdf(cos::PdfError::not_dictionary({12, 0})).message(),
              cos::PdfError::not_dictionary({12, 0}).message());
}

TEST(FieldValueDebugText, WritesVariantAndPayload) {
    struct Case {
        FieldValue value;
        std::string text;
    };
    const Case cases[] = {
        {{FieldValue::Check{true}}, "Check(true)"},
        {{FieldValue::Check{false}}, "Check(false)"},
        {{FieldValue::Radio{}}, "Radio(None)"},
        {{FieldValue::Radio{"Yes"}}, "Radio(Some(\"Yes\"))"},
        {{FieldValue::Text{"a\"b\\c\nd\t"}}, "Text(\"a\\\"b\\\\c\\nd\\t\")"},
        {{FieldValue::Text{"\xC3\xA9\x01"}}, "Text(\"\xC3\xA9\\u{1}\")"},
        {{FieldValue::Choice{{"a", "b"}}}, "Choice([\"a\", \"b\"])"},
        {{FieldValue::Choice{}}, "Choice([])"},
    };
    for (const Case& c : cases) EXPECT_EQ(debug_text(c.value), c.text);
}

}  // namespace
}  // namespace ts::forms

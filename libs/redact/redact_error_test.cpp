/*
 * Builds an error of each alternative and checks its index and its exact text. The index column
 * pins the order of the variant, so moving an alternative fails here even if its text is
 * unchanged.
 */
#include "redact/redact_error.hpp"

#include <gtest/gtest.h>

namespace ts::redact {
namespace {

TEST(RedactionErrorText, GivesEachVariantsText) {
    struct Case {
        RedactError error;
        std::size_t index;
        std::string text;
    };
    // Page numbers differ in their base: UnreadablePage{1} prints page 1 as given, while
    // page_not_found(0) also reads "page 1", so it takes a zero-based index. The last row passes a
    // bare cos::PdfError, which the converting constructor accepts.
    const std::vector<Case> cases = {
        {RedactError::NoMarks{}, 0, "there are no redaction marks to apply"},
        {RedactError::UnreadablePage{1}, 1,
         "page 1 has content that can't be read, so it can't be redacted safely"},
        {RedactError::NotVerified{1}, 2,
         "redaction could not be verified: 1 item(s) were still found under the marks, so nothing "
         "was changed"},
        {RedactError::Message{"as written"}, 3, "as written"},
        {RedactError::VerticalWriting{12345}, 4,
         "page 12345 has vertical-writing text while a redaction mark is pending, and Tessolan "
         "cannot tell whether that text lies under the mark yet, so nothing was changed"},
        {RedactError::AppearanceBudget{}, 5,
         "redaction appearance has invalid geometry or exceeds the 8 MiB budget; reduce the marked "
         "area, turn off repeated text or apply fewer pages at once (nothing was redacted)"},
        {RedactError::TagsNotCleanable{}, 6,
         "the document's tags can't be cleaned completely (an element written in place, or a "
         "structure tree too large or too deep to follow); the operation was refused"},
        {RedactError::Edit{edit::EditError::message("edit failed")}, 7, "edit failed"},
        {RedactError::Edit{edit::EditError::page_not_found(0)}, 7, "page 1 does not exist"},
        {RedactError::Form{forms::FormError::invalid("form failed")}, 8, "form failed"},
        {cos::PdfError::not_dictionary({7, 0}), 9,
         cos::pdf_error_text(cos::PdfError::not_dictionary({7, 0}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.error.index(), c.index);
        EXPECT_EQ(redaction_error_text(c.error), c.text);
    }
    // The table's last row compares with pdf_error_text itself and would pass whatever that
    // returned. This check ties the text to a fixed part, object 7 generation 0 written as "7 0
    // R".
    EXPECT_NE(redaction_error_text(cos::PdfError::not_dictionary({7, 0})).find("7 0 R"),
              std::string::npos);
}

}  // namespace
}  // namespace ts::redact

/*
 * Turns a redaction error into the sentence shown to the user. redaction_error_text visits the
 * error's variant with ErrorText, which has one overload for each alternative. Some texts are
 * fixed, some take a page number or count from the error, and the rest come from the wrapped error
 * of another library.
 */
#include "redact/redact_error.hpp"

#include <fmt/format.h>

namespace ts::redact {
namespace {

// std::visit needs a match for each alternative and there is no catch-all, so a new alternative
// won't compile until its text is written here.
struct ErrorText {
    std::string operator()(const RedactError::NoMarks&) const {
        return "there are no redaction marks to apply";
    }
    std::string operator()(const RedactError::UnreadablePage& e) const {
        return fmt::format("page {} has content that can't be read, so it can't be redacted safely",
                           e.page);
    }
    std::string operator()(const RedactError::NotVerified& e) const {
        return fmt::format(
            "redaction could not be verified: {} item(s) were still found under the marks, so "
            "nothing was changed",
            e.found);
    }
    // The text passes through unchanged, so whoever creates a Message writes the full sentence.
    std::string operator()(const RedactError::Message& e) const { return e.text; }
    std::string operator()(const RedactError::VerticalWriting& e) const {
        return fmt::format(
            "page {} has vertical-writing text while a redaction mark is pending, and Tessolan "
            "cannot tell whether that text lies under the mark yet, so nothing was changed",
            e.page);
    }
    std::string operator()(const RedactError::AppearanceBudget&) const {
        return "redaction appearance has invalid geometry or exceeds the 8 MiB budget; reduce "
               "the marked area, turn off repeated text or apply fewer pages at once (nothing "
               "was redacted)";
    }
    std::string operator()(const RedactError::TagsNotCleanable&) const {
        return "the document's tags can't be cleaned completely (an element written in place, "
               "or a structure tree too large or too deep to follow); the operation was refused";
    }
    std::string operator()(const RedactError::Edit& e) const { return e.error.message(); }
    std::string operator()(const RedactError::Form& e) const { return e.error.message(); }
    // cos::PdfError sits in the variant without a wrapper, so it is handled here directly.
    std::string operator()(const cos::PdfError& e) const { return cos::pdf_error_text(e); }
};

}  // namespace

std::string redaction_error_text(const RedactError& error) {
    return std::visit(ErrorText{}, error.value());
}

}  // namespace ts::redact

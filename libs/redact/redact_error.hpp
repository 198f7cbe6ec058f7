/*
 * Wraps a std::variant in a class, so that callers can store, compare and return a redaction
 * failure as one type. The converting constructor isn't explicit: a NoMarks{} or a cos::PdfError
 * can be passed where a RedactError is expected. RedactResult puts the class in the error slot of
 * std::expected, and redaction_error_text turns it into a sentence.
 */
#pragma once
// The redaction library's one error type. The variant order is fixed: other
// code and tests refer to a variant by its index.
#include <cstdint>
#include <expected>
#include <string>
#include <type_traits>
#include <variant>

#include "cos/object.hpp"
#include "edit/edit_error.hpp"
#include "forms/form_error.hpp"

namespace ts::redact {

class RedactError {
  public:
    struct NoMarks {
        // Comparing two variants needs equality on each alternative, so even the empty ones
        // declare it.
        friend bool operator==(const NoMarks&, const NoMarks&) = default;
    };
    struct UnreadablePage {
        std::uint64_t page = 0;  // 1-based
        friend bool operator==(const UnreadablePage&, const UnreadablePage&) = default;
    };
    struct NotVerified {
        // How many items the error text reports as still found under the marks.
        std::uint64_t found = 0;
        friend bool operator==(const NotVerified&, const NotVerified&) = default;
    };
    struct Message {
        std::string text;
        friend bool operator==(const Message&, const Message&) = default;
    };
    struct VerticalWriting {
        std::uint64_t page = 0;  // 1-based
        friend bool operator==(const VerticalWriting&, const VerticalWriting&) = default;
    };
    struct AppearanceBudget {
        friend bool operator==(const AppearanceBudget&, const AppearanceBudget&) = default;
    };
    struct TagsNotCleanable {
        friend bool operator==(const TagsNotCleanable&, const TagsNotCleanable&) = default;
    };
    // The wrapper gives edit errors an alternative and index of their own, 7, as Form does for
    // form errors with 8.
    struct Edit {
        edit::EditError error;
        friend bool operator==(const Edit&, const Edit&) = default;
    };
    struct Form {
        forms::FormError error;
        friend bool operator==(const Form&, const Form&) = default;
    };
    using Variant = std::variant<NoMarks, UnreadablePage, NotVerified, Message, VerticalWriting,
                                 AppearanceBudget, TagsNotCleanable, Edit, Form, cos::PdfError>;

    // From any one variant (a cos::PdfError among them).
    template <class T>
    requires std::is_constructible_v<Variant, T&&> RedactError(T&& value)
        : value_(std::forward<T>(value)) {}

    const Variant& value() const { return value_; }
    // Runs from 0 for NoMarks to 9 for cos::PdfError, so a new alternative keeps the existing
    // numbers only at the end.
    std::size_t index() const { return value_.index(); }

    // Equal means the same alternative with equal fields: UnreadablePage{1} differs from
    // VerticalWriting{1}.
    friend bool operator==(const RedactError&, const RedactError&) = default;

  private:
    Variant value_;
};

template <class T>
using RedactResult = std::expected<T, RedactError>;

// The text the user sees for the error.
std::string redaction_error_text(const RedactError& error);

}  // namespace ts::redact

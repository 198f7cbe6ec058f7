#pragma once
// The edit library's one error type: a page that does not exist, a refusal
// in words, or an error of the object layer passed on unchanged.
#include <cstddef>
#include <expected>
#include <string>
#include <variant>

#include "cos/object.hpp"

namespace ts::edit {

class EditError {
  public:
    struct PageNotFound {
        std::size_t index = 0;  // 0-based
        friend bool operator==(const PageNotFound&, const PageNotFound&) = default;
    };
    struct Message {
        std::string text;
        friend bool operator==(const Message&, const Message&) = default;
    };
    using Variant = std::variant<PageNotFound, Message, cos::PdfError>;

    static EditError page_not_found(std::size_t index) { return EditError(PageNotFound{index}); }
    static EditError message(std::string text) { return EditError(Message{std::move(text)}); }
    static EditError pdf(cos::PdfError error) { return EditError(std::move(error)); }

    const Variant& value() const { return value_; }
    // "page {} does not exist" (1-based), the message, or the PdfError's text.
    std::string message() const;

    friend bool operator==(const EditError&, const EditError&) = default;

  private:
    explicit EditError(Variant value) : value_(std::move(value)) {}
    Variant value_;
};

template <class T>
using EditResult = std::expected<T, EditError>;

inline std::unexpected<EditError> edit_failure(std::string text) {
    return std::unexpected(EditError::message(std::move(text)));
}

}  // namespace ts::edit

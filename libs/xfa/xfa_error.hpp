#pragma once
// The error of the XFA layer: a failure of the object layer passed on, a
// document that is no XFA form, an unreadable template, or a complete text.
#include <string>
#include <variant>

#include "cos/object.hpp"

namespace ts::xfa {

class XfaError {
  public:
    struct Pdf {
        cos::PdfError error;
    };
    struct NotXfa {};
    struct TemplateUnreadable {
        std::string reason;
    };
    struct Message {
        std::string text;
    };
    using Variant = std::variant<Pdf, NotXfa, TemplateUnreadable, Message>;

    XfaError(Variant value) : value_(std::move(value)) {}

    const Variant& value() const { return value_; }
    std::string message() const;

  private:
    Variant value_;
};

}  // namespace ts::xfa

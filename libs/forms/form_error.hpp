#pragma once
// The form library's one error type: every operation of the library reports
// its failure as a FormError, whose message() is the text users see.
#include <expected>
#include <string>
#include <utility>
#include <variant>

#include "cos/object.hpp"

namespace ts::forms {

struct FormError {
    struct NoFormFields {
        friend bool operator==(const NoFormFields&, const NoFormFields&) = default;
    };
    struct NoSuchField {
        std::string name;
        friend bool operator==(const NoSuchField&, const NoSuchField&) = default;
    };
    struct ReadOnly {
        std::string name;
        friend bool operator==(const ReadOnly&, const ReadOnly&) = default;
    };
    // A finished message built by the operation that refused.
    struct Invalid {
        std::string message;
        friend bool operator==(const Invalid&, const Invalid&) = default;
    };
    struct Pdf {
        cos::PdfError error;
        friend bool operator==(const Pdf&, const Pdf&) = default;
    };

    std::variant<NoFormFields, NoSuchField, ReadOnly, Invalid, Pdf> value;

    static FormError no_form_fields() { return {NoFormFields{}}; }
    static FormError no_such_field(std::string name) { return {NoSuchField{std::move(name)}}; }
    static FormError read_only(std::string name) { return {ReadOnly{std::move(name)}}; }
    static FormError invalid(std::string message) { return {Invalid{std::move(message)}}; }
    static FormError pdf(cos::PdfError error) { return {Pdf{std::move(error)}}; }

    std::string message() const;
    friend bool operator==(const FormError&, const FormError&) = default;
};

// An edit refused as invalid, with the reason shown to the user.
inline std::unexpected<FormError> refuse(std::string message) {
    return std::unexpected(FormError::invalid(std::move(message)));
}

}  // namespace ts::forms

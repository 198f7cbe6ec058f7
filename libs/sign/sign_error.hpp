#pragma once
// The one error type of the signature library.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cos/object.hpp"

namespace ts::sign {

class SignError {
  public:
    enum class Kind { Malformed, Unsupported, WrongPassword, Crypto, Signing, Pdf };

    static SignError malformed(std::string detail) {
        return SignError(Kind::Malformed, std::move(detail));
    }
    static SignError unsupported(std::string detail) {
        return SignError(Kind::Unsupported, std::move(detail));
    }
    static SignError wrong_password() { return SignError(Kind::WrongPassword, {}); }
    static SignError crypto(std::string detail) {
        return SignError(Kind::Crypto, std::move(detail));
    }
    static SignError signing(std::string detail) {
        return SignError(Kind::Signing, std::move(detail));
    }
    // Object-layer failures propagate into the `Pdf` variant.
    SignError(cos::PdfError error) : kind_(Kind::Pdf), pdf_(std::move(error)) {}

    Kind kind() const { return kind_; }
    // The detail text of the variants that carry one; empty otherwise.
    const std::string& detail() const { return detail_; }
    // The wrapped object-layer error of `Pdf`.
    const std::optional<cos::PdfError>& pdf() const { return pdf_; }
    // The text shown to the user (fmt_sign_error's text).
    std::string message() const;

    friend bool operator==(const SignError&, const SignError&) = default;

  private:
    SignError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
    std::optional<cos::PdfError> pdf_;
};

template <class T>
using SignResult = std::expected<T, SignError>;

// Appends the error's display text to `sink` and returns it.
std::string& fmt_sign_error(const SignError& error, std::string& sink);

// Makers of `Malformed` errors: the DER reader's bare texts, and the readers
// that put the structure they read in front of the fault.
inline SignError malformed(std::string_view detail) {
    return SignError::malformed(std::string(detail));
}
inline SignError cms_error(std::string_view detail) {
    return SignError::malformed("CMS: " + std::string(detail));
}
inline SignError revocation_error(std::string_view detail) {
    return SignError::malformed("revocation: " + std::string(detail));
}
inline SignError pkcs12_error(std::string_view detail) {
    return SignError::malformed("PKCS #12: " + std::string(detail));
}
inline SignError rfc3161_error(std::string_view detail) {
    return SignError::malformed("RFC 3161: " + std::string(detail));
}

}  // namespace ts::sign

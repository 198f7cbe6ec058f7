#pragma once
// The one error type of the crypt library.
#include <string>

namespace ts::crypt {

class CryptError {
  public:
    enum class Kind { IncorrectPassword, UnsupportedHandler, MalformedDictionary };

    static CryptError incorrect_password() { return CryptError(Kind::IncorrectPassword, {}); }
    // `detail` is e.g. "/Filter /Foo" or "revision 7".
    static CryptError unsupported_handler(std::string detail) {
        return CryptError(Kind::UnsupportedHandler, std::move(detail));
    }
    static CryptError malformed_dictionary(std::string detail) {
        return CryptError(Kind::MalformedDictionary, std::move(detail));
    }

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    // The text shown to the user, e.g. "the password is incorrect".
    std::string message() const;

    friend bool operator==(const CryptError&, const CryptError&) = default;

  private:
    CryptError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

}  // namespace ts::crypt

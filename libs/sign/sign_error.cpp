/*
 * Turns a SignError into its display text: the kind picks a prefix, if it has one, and the text is
 * appended to a string the caller owns.
 */
#include "sign/sign_error.hpp"

namespace ts::sign {

std::string& fmt_sign_error(const SignError& error, std::string& sink) {
    switch (error.kind()) {
        case SignError::Kind::Malformed:
            return sink.append("malformed data: ").append(error.detail());
        case SignError::Kind::Unsupported:
            return sink.append("not supported: ").append(error.detail());
        case SignError::Kind::WrongPassword:
            return sink.append("the password is incorrect");
        case SignError::Kind::Crypto:
        case SignError::Kind::Signing:
            return sink.append(error.detail());
        case SignError::Kind::Pdf:
            return sink.append(error.pdf() ? error.pdf()->message() : std::string());
    }
    // Reached only for a value outside the enumerators; sink is then returned unchanged.
    return sink;
}

std::string SignError::message() const {
    std::string text;
    return fmt_sign_error(*this, text);
}

}  // namespace ts::sign

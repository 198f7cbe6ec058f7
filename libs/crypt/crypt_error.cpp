/*
 * Builds the user's text from an error's kind, adding the detail except for an incorrect password,
 * whose text is fixed.
 */
#include "crypt/crypt_error.hpp"

namespace ts::crypt {

std::string CryptError::message() const {
    switch (kind_) {
        case Kind::IncorrectPassword:
            return "the password is incorrect";
        case Kind::UnsupportedHandler:
            return "unsupported security handler: " + detail_;
        case Kind::MalformedDictionary:
            return "malformed encryption dictionary: " + detail_;
    }
    return {};
}

}  // namespace ts::crypt

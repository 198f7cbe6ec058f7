#pragma once
// Reading a document's /Encrypt dictionary and installing the security
// handler that decrypts what is read from the file.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cos/document.hpp"
#include "crypt/encrypt_params.hpp"

namespace ts::cos {

// How an encrypted file is to be opened.
struct OpenCredentials {
    // A password; none means the empty password is tried.
    struct Password {
        std::optional<std::string> password;
    };
    // The handler of a document already open, re-used when the new bytes carry
    // the same protection and the same first file identifier.
    struct Reuse {
        std::string file_id;
        SharedSecurityHandler handler;
    };
    std::variant<Password, Reuse> value;

    static OpenCredentials password(std::optional<std::string> password = std::nullopt) {
        return {Password{std::move(password)}};
    }
    static OpenCredentials reuse(std::string file_id, SharedSecurityHandler handler) {
        return {Reuse{std::move(file_id), std::move(handler)}};
    }
};

// Gives the object a Reference stands for (at load: get_object).
using ObjectResolver = std::function<SharedObject(const Reference&)>;

// The values of an encryption dictionary; never fails (odd values take their
// defaults). The file identifier is left empty.
crypt::EncryptParams read_encrypt_params(const Dictionary& encrypt, const ObjectResolver& resolve);

// The first element of the trailer's /ID when it is a direct, non-empty
// String; otherwise empty.
std::string file_identifier(const Dictionary& trailer);

// Opens the handler that the trailer's /Encrypt value names and installs it
// (with fresh caches, since what was read before was not decrypted). An
// /Encrypt that names no dictionary leaves the document unencrypted, with a
// warning.
PdfResult<void> open_document_security(Document& document, const Object& encrypt,
                                       const OpenCredentials& credentials);

// Lifts the restrictions of a document opened with the user password when
// `password` is the owner password.
PdfResult<void> apply_password(Document& document, std::string_view password);

}  // namespace ts::cos
